#pragma once

#include <QString>
#include <QStringList>
#include <string>

namespace tavorine {

struct ShowFolders {
    // Sorted case-blind and then case-sensitively, so that a stored list
    // position keeps naming the same show.
    QStringList names;
    // Why the folder could not be read, in the system's words; empty when it
    // could.
    std::string problem;
};

// The folders in the folder named by prefix (the folder text with the
// separator appended). Hidden entries, and entries whose attributes cannot
// be read, are left out.
ShowFolders listShowFolders(const QString& prefix);

}  // namespace tavorine
