#pragma once

#include <QString>

namespace tavorine {

// A folder text with a leading "~" standing for the home folder: "~" alone
// or followed by a separator. Other texts, "~name" among them, are returned
// as they are; nothing else is tidied.
QString expandHome(const QString& folder);

// The folder a folder text names wherever it is read: "~" expanded, a
// relative path taken from the current folder, "." and ".." and doubled
// or trailing separators taken away. Blanks are kept.
QString absoluteFolder(const QString& folder);

}  // namespace tavorine
