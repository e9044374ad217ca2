/*
 * Builds small trees of show folders, information files and pictures on disk for the tests to
 * read. Paths are relative to one root, missing parent folders are made on the way, and a failure
 * throws, so a test stops at its setup.
 */
#include "PackageFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <stdexcept>

namespace tavorine::test {

void PackageFolder::addFolder(const QString& relative) const
{
    if (!QDir(path()).mkpath(relative))
        throw std::runtime_error("cannot make folder " + relative.toStdString());
}

void PackageFolder::addFile(const QString& relative, const QByteArray& bytes) const
{
    // QFile does not create folders. If this fails, the open below fails too and throws.
    QDir(path()).mkpath(QFileInfo(relative).path());
    QFile file(dir_.filePath(relative));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + relative.toStdString());
}

void PackageFolder::addPicture(const QString& relative, QColor colour) const
{
    QDir(path()).mkpath(QFileInfo(relative).path());
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(colour);
    // PNG is lossless, so tests can compare a pixel with the exact colour.
    if (!picture.save(dir_.filePath(relative), "PNG"))
        throw std::runtime_error("cannot write " + relative.toStdString());
}

void PackageFolder::addInfo(const QString& show, const QStringList& lines) const
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    // Show s gets the file s/s.tvr, with CRLF after each line, the last included.
    addFile(show + QLatin1Char('/') + show + QStringLiteral(".tvr"), bytes);
}

}  // namespace tavorine::test
