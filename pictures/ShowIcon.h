#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace tavorine {

// Where line 8 of an information file leads, joined to the show folder.
struct ShowIconFile {
    enum class Problem {
        None,
        Missing,  // nothing there, or an empty line
        Outside,  // resolves, links followed, to a place outside the folder
    };
    QString path;  // the resolved path when there is no problem
    Problem problem = Problem::None;
};

ShowIconFile findShowIcon(const QString& showFolder, const QString& fileName);

// The picture that line 8 names. Read only when the file it resolves to
// lies inside the show folder; a null image when it does not or cannot be
// read.
QImage loadShowIcon(const QString& showFolder, const QString& fileName, QSize screen);

}  // namespace tavorine
