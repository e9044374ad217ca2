#pragma once

#include <QCompleter>

class QFileSystemModel;
class QLineEdit;

namespace tavorine {

// Completes folder names as they are typed into a box, "~" standing for the
// home folder. The folders are read in the file system model's own thread,
// each as the text reaches into it, and nothing that would touch the disk
// again (icons, file types) is asked for on the interface thread, so a slow
// or stuck folder never holds it up.
class FolderCompleter : public QCompleter {
public:
    // Follows the text typed into box, which owns it.
    explicit FolderCompleter(QLineEdit& box);

    QStringList splitPath(const QString& path) const override;
    QString pathFromIndex(const QModelIndex& index) const override;

private:
    void readTowards(const QString& typed);
    void folderRead();

    QFileSystemModel* folders_;
};

}  // namespace tavorine
