/*
 * Opens Qt's directory dialog over parent and returns its answer unchanged.
 */
#include "options/FolderChooser.h"

#include <QFileDialog>

namespace tavorine {

QString chooseFolderOnDesktop(QWidget& parent, const QString& start)
{
    return QFileDialog::getExistingDirectory(&parent, QStringLiteral("TVR Folder"), start);
}

}  // namespace tavorine
