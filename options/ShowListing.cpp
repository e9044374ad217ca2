#include "options/ShowListing.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>

namespace tavorine {

namespace {

bool comesBefore(const QString& a, const QString& b)
{
    const int caseBlind = QString::compare(a, b, Qt::CaseInsensitive);
    if (caseBlind != 0)
        return caseBlind < 0;
    return QString::compare(a, b, Qt::CaseSensitive) < 0;
}

}  // namespace

ShowFolders listShowFolders(const QString& prefix)
{
    ShowFolders folders;
    DIR* entries = ::opendir(QFile::encodeName(prefix).constData());
    if (!entries) {
        folders.problem = std::strerror(errno);
        return folders;
    }
    while (const dirent* entry = ::readdir(entries)) {
        if (entry->d_name[0] == '.')
            continue;
        const QString name = QFile::decodeName(entry->d_name);
        // Read afresh under the name as given back: an entry gone since the
        // listing, or one whose name does not survive decoding, is not a folder.
        if (QFileInfo(prefix + name).isDir())
            folders.names.append(name);
    }
    ::closedir(entries);
    std::sort(folders.names.begin(), folders.names.end(), comesBefore);
    return folders;
}

}  // namespace tavorine
