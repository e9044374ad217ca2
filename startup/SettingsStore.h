#pragma once

#include <string>

namespace tavorine {

// The per-user store of text settings, section "Configuration" of
// application "Tavorine".
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // A key that does not exist reads as empty text.
    virtual std::string read(const std::string& key) = 0;
    virtual void write(const std::string& key, const std::string& value) = 0;
    // Puts every write on disk; false when the store reports an error.
    virtual bool sync() = 0;
    // Where the store lives, for messages.
    virtual std::string location() const = 0;
};

}  // namespace tavorine
