#pragma once

#include <QSize>
#include <QString>
#include <QtGlobal>

namespace tavorine {

// The most memory that decoding one picture may take: the decoded pixels
// and what the decoder holds beside them. A picture whose decode would take
// more is decoded scaled where its format allows that, and refused where it
// does not.
inline constexpr qint64 kDecodeBudgetBytes = qint64(256) << 20;

// The bytes of a picture of this size at so many bytes a pixel, reckoned in
// floating point: a header may claim sizes whose product no integer holds.
double pixelBytes(QSize size, double bytesPerPixel);

bool withinDecodeBudget(double bytes);

// Why a picture of this size, whose decode would take these bytes, is not
// decoded.
QString overDecodeBudget(QSize size, double bytes);

}  // namespace tavorine
