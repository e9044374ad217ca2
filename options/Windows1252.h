#pragma once

#include <QByteArrayView>
#include <QString>

namespace tavorine {

// Text in the Windows Western code page. The five bytes it leaves undefined
// become the control characters of the same number, as Windows itself does.
QString decodeWindows1252(QByteArrayView bytes);

}  // namespace tavorine
