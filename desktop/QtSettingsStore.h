#pragma once

#include <QString>
#include <map>
#include <string>

#include "desktop/IniFile.h"
#include "startup/SettingsStore.h"

namespace tavorine {

// The per-user INI file $XDG_CONFIG_HOME/Tavorine/Tavorine.ini, section
// [Configuration]. The file is read when the store is made, the five
// settings taken from it at once and any other key when it is asked for;
// writes wait for sync(), which puts them on disk together or not at all,
// changing only their values in the file.
class QtSettingsStore : public SettingsStore {
public:
    static QString userLocation();

    explicit QtSettingsStore(QString path = userLocation());

    std::string read(const std::string& key) override;
    void write(const std::string& key, const std::string& value) override;
    // Writes nothing when nothing was written to the store.
    bool sync() override;
    std::string location() const override;

    // Why the file could not be read when the store was made, or why the
    // last sync failed; empty when neither happened.
    const std::string& problem() const { return problem_; }

    // The five settings as the file holds them on disk now, a missing one as
    // empty text.
    std::map<std::string, std::string> storedNow() const;

private:
    QString path_;
    // The file as read.
    std::string text_;
    // What has been taken from it, and written since.
    IniFile::Values values_;
    IniFile::Changes pending_;
    std::string problem_;
};

}  // namespace tavorine
