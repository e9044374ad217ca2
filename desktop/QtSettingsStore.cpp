/*
 * Serves settings from memory and merges changes back into an INI file. Reads are answered from
 * values_, first filled from the text the constructor loads; write() changes values_ at once and
 * queues the pair in pending_. sync() applies that queue to a fresh read of the file, not to
 * text_, so edits made to it in the meantime are not lost.
 */
#include "desktop/QtSettingsStore.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>

#include "desktop/SettingsFile.h"
#include "startup/SettingKeys.h"

namespace tavorine {

namespace {

constexpr const char* kSection = "Configuration";

const IniFile::Keys& settingKeys()
{
    static const IniFile::Keys keys(std::begin(keys::kWriteOrder), std::end(keys::kWriteOrder));
    return keys;
}

// Written through a link to where it points, not over the link.
QString writtenPath(const QString& path)
{
    const QFileInfo info(path);
    return info.isSymLink() ? info.symLinkTarget() : path;
}

}  // namespace

QString QtSettingsStore::userLocation()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Tavorine/Tavorine.ini");
}

QtSettingsStore::QtSettingsStore(QString path) : path_(std::move(path))
{
    if (std::optional<std::string> text = SettingsFile::read(path_, problem_)) {
        text_ = std::move(*text);
        values_ = IniFile::read(text_, kSection, &settingKeys());
        return;
    }
    std::fprintf(stderr, "tavorine: cannot read the settings file %s: %s\n", qPrintable(path_), problem_.c_str());
}

std::string QtSettingsStore::read(const std::string& key)
{
    auto found = values_.find(key);
    // A key outside the write order was not looked for at load, so text_ is searched for it once
    // and the answer, even an empty one, is kept in values_. A listed key not found here was
    // absent at load and needs no second search.
    if (found == values_.end() && !settingKeys().count(key)) {
        const IniFile::Keys one{key};
        const IniFile::Values value = IniFile::read(text_, kSection, &one);
        found = values_.emplace(key, value.empty() ? std::string() : value.begin()->second).first;
    }
    return found == values_.end() ? std::string() : found->second;
}

void QtSettingsStore::write(const std::string& key, const std::string& value)
{
    values_[key] = value;
    // One entry per key, the latest value winning, in order of first write: a=1, b=2, a=3 leaves
    // a=3, b=2.
    const auto same = std::find_if(pending_.begin(), pending_.end(), [&key](const auto& change) {
        return change.first == key;
    });
    if (same != pending_.end())
        same->second = value;
    else
        pending_.emplace_back(key, value);
}

// Each write starts from the file as it is now and is judged by itself: a
// failure before it says nothing about this one.
bool QtSettingsStore::sync()
{
    if (pending_.empty())
        return true;
    const std::optional<std::string> text = SettingsFile::read(path_, problem_);
    if (!text)
        return false;
    const std::optional<std::string> updated = IniFile::withValues(*text, kSection, pending_);
    if (!updated) {
        problem_ = "the file ends inside an unclosed quote, so no setting can be added to it without rewriting it";
        return false;
    }
    if (!SettingsFile::replace(writtenPath(path_), *updated, problem_))
        return false;
    problem_.clear();
    // Cleared only after the replace has succeeded, so a failed sync keeps its changes for the
    // next one.
    pending_.clear();
    return true;
}

std::string QtSettingsStore::location() const
{
    return path_.toStdString();
}

std::map<std::string, std::string> QtSettingsStore::storedNow() const
{
    // A local, so that a failed read here leaves problem_ as the constructor or the last sync set
    // it; the file then counts as empty text.
    std::string problem;
    const IniFile::Values stored =
        IniFile::read(SettingsFile::read(path_, problem).value_or(std::string()), kSection, &settingKeys());
    std::map<std::string, std::string> values;
    for (const char* key : keys::kWriteOrder) {
        const auto found = stored.find(key);
        values[key] = found == stored.end() ? std::string() : found->second;
    }
    return values;
}

}  // namespace tavorine
