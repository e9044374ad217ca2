#include "desktop/QtSettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <cstdio>
#include <optional>

#include "package/RegularFile.h"
#include "startup/SettingKeys.h"

namespace tavorine {

namespace {

constexpr const char* kSection = "Configuration";
// Far more than five settings take.
constexpr std::size_t kLargestFile = 1 << 20;

// The file's text; empty when there is none. Nothing when something is in
// its place that is not a file, or it cannot be read.
std::optional<QByteArray> fileText(const QString& path)
{
    std::string problem;
    const std::optional<std::string> bytes = readRegularFile(QFile::encodeName(path).toStdString(), kLargestFile, &problem);
    if (bytes)
        return QByteArray::fromStdString(*bytes);
    if (!QFileInfo::exists(path))
        return QByteArray();
    std::fprintf(stderr, "tavorine: cannot read the settings file %s: %s\n", qPrintable(path), problem.c_str());
    return std::nullopt;
}

}  // namespace

QString QtSettingsStore::userLocation()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Tavorine/Tavorine.ini");
}

QtSettingsStore::QtSettingsStore(QString path) : path_(std::move(path))
{
    if (const std::optional<QByteArray> text = fileText(path_))
        values_ = IniFile::read(*text, kSection);
}

std::string QtSettingsStore::read(const std::string& key)
{
    const auto found = values_.find(key);
    return found == values_.end() ? std::string() : found->second;
}

void QtSettingsStore::write(const std::string& key, const std::string& value)
{
    values_[key] = value;
    pending_[key] = value;
}

// Each write starts from the file as it is now and is judged by itself: a
// failure before it says nothing about this one.
bool QtSettingsStore::sync()
{
    if (pending_.empty())
        return true;
    const std::optional<QByteArray> text = fileText(path_);
    if (!text)
        return false;
    const std::optional<QByteArray> updated = IniFile::withValues(*text, kSection, pending_);
    if (!updated)
        return false;
    // Written through a link to where it points, not over the link.
    const QFileInfo info(path_);
    const QString target = info.isSymLink() ? info.symLinkTarget() : path_;
    QDir().mkpath(QFileInfo(target).absolutePath());
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(*updated) != updated->size() || !file.commit())
        return false;
    pending_.clear();
    return true;
}

std::string QtSettingsStore::location() const
{
    return path_.toStdString();
}

std::map<std::string, std::string> QtSettingsStore::storedNow() const
{
    const IniFile::Values stored = IniFile::read(fileText(path_).value_or(QByteArray()), kSection);
    std::map<std::string, std::string> values;
    for (const char* key : keys::kWriteOrder) {
        const auto found = stored.find(key);
        values[key] = found == stored.end() ? std::string() : found->second;
    }
    return values;
}

}  // namespace tavorine
