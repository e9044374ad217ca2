#include "desktop/IniFile.h"

#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

namespace tavorine {

namespace {

std::string text(const QVariant& value)
{
    // A value with bare commas reads as a list; it was one text.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(',')).toStdString();
    return value.toString().toStdString();
}

// A copy of the text in a folder of its own, removed with the object.
class Scratch {
public:
    explicit Scratch(const QByteArray& text) : path_(folder_.filePath(QStringLiteral("settings.ini")))
    {
        QFile file(path_);
        valid_ = folder_.isValid() && file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    }

    bool valid() const { return valid_; }
    const QString& path() const { return path_; }

private:
    QTemporaryDir folder_;
    QString path_;
    bool valid_ = false;
};

}  // namespace

IniFile::Values IniFile::read(const QByteArray& text, const char* section)
{
    Values values;
    const Scratch copy(text);
    if (!copy.valid())
        return values;
    QSettings file(copy.path(), QSettings::IniFormat);
    file.beginGroup(QLatin1String(section));
    for (const QString& key : file.childKeys())
        values[key.toStdString()] = tavorine::text(file.value(key));
    return values;
}

std::optional<QByteArray> IniFile::withValues(const QByteArray& text, const char* section, const Values& values)
{
    const Scratch copy(text);
    if (!copy.valid())
        return std::nullopt;
    {
        QSettings file(copy.path(), QSettings::IniFormat);
        file.beginGroup(QLatin1String(section));
        for (const auto& [key, value] : values)
            file.setValue(QString::fromStdString(key), QString::fromStdString(value));
        file.sync();
        // A syntax error in the old text is only a reading matter: the
        // section is written out whole all the same.
        if (file.status() == QSettings::AccessError)
            return std::nullopt;
    }
    QFile file(copy.path());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

}  // namespace tavorine
