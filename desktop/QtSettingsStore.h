#pragma once

#include <QSettings>

#include "startup/SettingsStore.h"

namespace tavorine {

// The per-user INI file $XDG_CONFIG_HOME/Tavorine/Tavorine.ini.
class QtSettingsStore : public SettingsStore {
public:
    QtSettingsStore();
    std::string read(const std::string& key) override;
    void write(const std::string& key, const std::string& value) override;
    bool sync() override;
    std::string location() const override;

private:
    QSettings settings_;
};

}  // namespace tavorine
