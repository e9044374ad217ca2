#include "desktop/QtSettingsStore.h"

#include <QStringList>

namespace tavorine {

QtSettingsStore::QtSettingsStore()
    : settings_(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tavorine"), QStringLiteral("Tavorine"))
{
    settings_.beginGroup(QStringLiteral("Configuration"));
}

std::string QtSettingsStore::read(const std::string& key)
{
    const QVariant value = settings_.value(QString::fromStdString(key));
    // A hand-edited value with bare commas reads as a list; it was one text.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(',')).toStdString();
    return value.toString().toStdString();
}

void QtSettingsStore::write(const std::string& key, const std::string& value)
{
    settings_.setValue(QString::fromStdString(key), QString::fromStdString(value));
}

bool QtSettingsStore::sync()
{
    settings_.sync();
    return settings_.status() == QSettings::NoError;
}

std::string QtSettingsStore::location() const
{
    return settings_.fileName().toStdString();
}

}  // namespace tavorine
