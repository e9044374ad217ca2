#include "options/FolderCompleter.h"

#include <QAbstractFileIconProvider>
#include <QAbstractItemView>
#include <QDir>
#include <QFileSystemModel>
#include <QLineEdit>

#include "options/HomeFolder.h"

namespace tavorine {

namespace {

// The model asks its icon provider about every entry it takes in, on the
// interface thread; the usual providers look into files to tell their type.
// This one tells it from what the model's thread read. The model shows an
// entry only once it learns more of it than its name and attributes, so the
// type is never empty.
class NoFileIcons : public QAbstractFileIconProvider {
public:
    QIcon icon(IconType) const override { return QIcon(); }
    QIcon icon(const QFileInfo&) const override { return QIcon(); }
    QString type(const QFileInfo& entry) const override
    {
        return entry.isDir() ? QStringLiteral("Folder") : QStringLiteral("File");
    }
};

// Outlives every model that uses it.
QAbstractFileIconProvider* noFileIcons()
{
    static NoFileIcons provider;
    return &provider;
}

QString withTilde(const QString& path)
{
    const QString home = QDir::homePath();
    if (path == home)
        return QStringLiteral("~");
    const QString prefix = home.endsWith(QLatin1Char('/')) ? home : home + QLatin1Char('/');
    return path.startsWith(prefix) ? QStringLiteral("~/") + path.mid(prefix.size()) : path;
}

QModelIndex childNamed(const QFileSystemModel& model, const QModelIndex& parent, const QString& name)
{
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex child = model.index(row, 0, parent);
        if (model.data(child, QFileSystemModel::FileNameRole).toString() == name)
            return child;
    }
    return QModelIndex();
}

}  // namespace

FolderCompleter::FolderCompleter(QLineEdit& box) : QCompleter(&box), folders_(new QFileSystemModel(this))
{
    folders_->setIconProvider(noFileIcons());
    folders_->setOption(QFileSystemModel::DontWatchForChanges);
    folders_->setFilter(QDir::Dirs | QDir::NoDotAndDotDot);
    folders_->setRootPath(QString());
    setModel(folders_);
    connect(&box, &QLineEdit::textEdited, this, &FolderCompleter::readTowards);
    connect(folders_, &QFileSystemModel::directoryLoaded, this, &FolderCompleter::folderRead);
    // The drives at the top arrive with no word that they are all there.
    connect(folders_, &QFileSystemModel::rowsInserted, this, [this](const QModelIndex& parent) {
        if (!parent.isValid())
            readTowards(completionPrefix());
    });
}

QStringList FolderCompleter::splitPath(const QString& path) const
{
    return QCompleter::splitPath(expandHome(path));
}

QString FolderCompleter::pathFromIndex(const QModelIndex& index) const
{
    const QString path = QCompleter::pathFromIndex(index);
    const QString typed = completionPrefix();
    return expandHome(typed) != typed ? withTilde(path) : path;
}

// The model reads a folder when asked for it, and knows only the folders
// read so far; QCompleter asks only for the last folder it found, so a text
// typed or pasted faster than the folders arrive would not complete.
void FolderCompleter::readTowards(const QString& typed)
{
    const QStringList parts = splitPath(typed);
    QModelIndex folder;
    for (qsizetype part = 0; part + 1 < parts.size(); ++part) {
        folder = childNamed(*folders_, folder, parts[part]);
        if (!folder.isValid())
            return;
        if (folders_->canFetchMore(folder)) {
            folders_->fetchMore(folder);
            return;
        }
    }
}

void FolderCompleter::folderRead()
{
    readTowards(completionPrefix());
    if (widget() && widget()->hasFocus() && !popup()->isVisible())
        complete();
}

}  // namespace tavorine
