/*
 * Replaces lasting storage with a map that lives as long as the object. Reads and writes go
 * through the map and are logged separately, so a test can check both the final values and the
 * calls that led to them. sync() only counts its calls and gives the answer the test has set.
 */
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "startup/SettingsStore.h"

namespace tavorine::fakes {

// The settings store in memory. Writes and reads are kept in order; preset
// values are not counted as writes.
class FakeSettingsStore : public SettingsStore {
public:
    FakeSettingsStore() = default;
    explicit FakeSettingsStore(std::map<std::string, std::string> preset);

    std::string read(const std::string& key) override;
    void write(const std::string& key, const std::string& value) override;
    bool sync() override;
    std::string location() const override { return "fake settings store"; }

    void setSyncSucceeds(bool succeeds) { syncSucceeds_ = succeeds; }
    // The preset with later writes laid over it: two writes to one key leave the last value here
    // but two entries in writes().
    const std::map<std::string, std::string>& values() const { return values_; }
    const std::vector<std::pair<std::string, std::string>>& writes() const { return writes_; }
    // Includes repeated keys and keys that were not found.
    const std::vector<std::string>& reads() const { return reads_; }
    int syncs() const { return syncs_; }

private:
    std::map<std::string, std::string> values_;
    std::vector<std::pair<std::string, std::string>> writes_;
    std::vector<std::string> reads_;
    bool syncSucceeds_ = true;
    int syncs_ = 0;
};

}  // namespace tavorine::fakes
