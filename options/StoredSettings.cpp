#include "options/StoredSettings.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "startup/SettingKeys.h"

namespace tavorine {

namespace {

std::string text(const QVariant& value)
{
    // A value with bare commas reads as a list; it was one text.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(',')).toStdString();
    return value.toString().toStdString();
}

}  // namespace

std::map<std::string, std::string> readStoredSettings(const QString& iniPath)
{
    std::map<std::string, std::string> values;
    for (const char* key : keys::kWriteOrder)
        values[key];
    // QSettings shares one parsed copy per file name and trusts it while the
    // file's size and time stay the same, so the writer's own file would
    // only echo what was written. A copy under another name is parsed anew.
    const QTemporaryDir scratch;
    const QString copy = scratch.filePath(QStringLiteral("read-back.ini"));
    if (!scratch.isValid() || !QFile::copy(iniPath, copy))
        return values;
    QSettings file(copy, QSettings::IniFormat);
    file.beginGroup(QStringLiteral("Configuration"));
    for (auto& [key, value] : values)
        value = text(file.value(QString::fromStdString(key)));
    return values;
}

}  // namespace tavorine
