#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace tavorine::test {

// A package folder of the test's own, removed with the object.
class PackageFolder {
public:
    QString path() const { return dir_.path(); }

    // Both make the folders above the entry.
    void addFolder(const QString& relative) const;
    void addFile(const QString& relative, const QByteArray& bytes = QByteArray()) const;
    void addPicture(const QString& relative, QColor colour) const;

    // <show>/<show>.tvr with these lines, each ended by CR LF.
    void addInfo(const QString& show, const QStringList& lines) const;

private:
    QTemporaryDir dir_;
};

}  // namespace tavorine::test
