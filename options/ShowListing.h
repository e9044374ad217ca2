#pragma once

#include <QString>
#include <QStringList>

namespace tavorine {

// The names of the folders in the folder named by prefix (the folder text
// with the separator appended), sorted case-blind and then case-sensitively
// so that a stored list position keeps naming the same show. Hidden entries,
// and entries whose attributes cannot be read, are left out.
QStringList listShowFolders(const QString& prefix);

}  // namespace tavorine
