/*
 * Serves reads from a map and logs each read and write in call order beside it.
 */
#include "fakes/FakeSettingsStore.h"

namespace tavorine::fakes {

FakeSettingsStore::FakeSettingsStore(std::map<std::string, std::string> preset) : values_(std::move(preset))
{
}

std::string FakeSettingsStore::read(const std::string& key)
{
    reads_.push_back(key);
    // Looked up with find, since operator[] would add the missing key to values(). A missing key
    // and one stored empty both read as an empty string.
    const auto found = values_.find(key);
    return found == values_.end() ? std::string() : found->second;
}

void FakeSettingsStore::write(const std::string& key, const std::string& value)
{
    writes_.emplace_back(key, value);
    values_[key] = value;
}

bool FakeSettingsStore::sync()
{
    ++syncs_;
    return syncSucceeds_;
}

}  // namespace tavorine::fakes
