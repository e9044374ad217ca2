#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "music/KeptSound.h"

namespace tavorine {

// The sound cache: a folder of kept sounds, each the whole sound of one
// tune as rendered by one SoundFont with one set of synthesis settings,
// within a disk budget, the least recently played going first. A folder
// that cannot be made or written only means that nothing is kept.
class SoundKeeper {
public:
    static constexpr std::uint64_t kBudget = 256ULL << 20;
    // A tune longer than this (about six minutes) is not kept.
    static constexpr std::uint64_t kLargestSound = kBudget / 4;

    // `folder` is made (with its parents) where missing, and pruned. `synthesis`
    // says all that the sound depends on besides the tune: the SoundFont's
    // file and the synthesizer's settings and version.
    SoundKeeper(const std::string& folder, std::string synthesis, std::uint32_t sampleRate);
    ~SoundKeeper();

    SoundKeeper(const SoundKeeper&) = delete;
    SoundKeeper& operator=(const SoundKeeper&) = delete;

    bool usable() const { return folder_ >= 0; }
    KeptSoundHeader::Key keyOf(const std::vector<unsigned char>& tune) const;

    // The kept sound for `key`, if there is a sound one; one that is not
    // (incomplete, damaged, made for something else) is deleted, to be
    // rendered anew.
    std::unique_ptr<KeptSoundReader> find(const KeptSoundHeader::Key& key);
    // Forgets a kept sound found damaged while it played.
    void forget(const KeptSoundHeader::Key& key);
    // A writer for a sound of `key`, or nothing when nothing can be kept.
    std::unique_ptr<KeptSoundWriter> keep(const KeptSoundHeader::Key& key);
    // The oldest sounds go until the rest fit the budget, and so do the parts
    // that writers no longer running left behind.
    void prune();

    std::uint32_t sampleRate() const { return sampleRate_; }

private:
    static std::string nameOf(const KeptSoundHeader::Key& key);

    int folder_ = -1;
    std::string synthesis_;
    std::uint32_t sampleRate_;
};

// What a sound rendered with this SoundFont file depends on: its path,
// size, modification time and inode, so that a changed file makes every
// sound kept for it stale.
std::string soundFontIdentity(const std::string& path);

}  // namespace tavorine
