#include "options/ShowListing.h"

#include <QDirIterator>
#include <QFileInfo>
#include <algorithm>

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

QStringList listShowFolders(const QString& prefix)
{
    QStringList names;
    QDirIterator entries(prefix, QDir::AllEntries | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        const QString name = entries.nextFileInfo().fileName();
        // Read afresh under the name as given back: an entry gone since the
        // listing, or one whose name does not survive decoding, is not a folder.
        if (QFileInfo(prefix + name).isDir())
            names.append(name);
    }
    std::sort(names.begin(), names.end(), comesBefore);
    return names;
}

}  // namespace tavorine
