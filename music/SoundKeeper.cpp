/*
 * Stores rendered tunes as files named by a hash of the tune and all that shapes its sound, so a
 * changed SoundFont or setting simply leads to another name. A lookup refreshes the file's
 * modification time, and pruning deletes by that time, oldest first, until the budget holds. All
 * work on the files goes through one folder descriptor; while it is -1, lookups find nothing and
 * nothing is written.
 */
#include "music/SoundKeeper.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <glib.h>

namespace tavorine {

namespace {

constexpr const char* kSuffix = ".sound";
constexpr const char* kPart = ".sound.part";
// A part whose writer still seems to run is left alone for this long: its
// number may have been given to another process since.
constexpr std::time_t kStalePart = 60 * 60;

// A show that ends while a tune plays leaves that tune's part behind, named
// for its process.
bool writerHasEnded(const std::string& name)
{
    // The caller has checked that the name contains kPart; "ab.sound.part4321" gives "4321".
    const std::string number = name.substr(name.find(kPart) + std::strlen(kPart));
    // A name without a plain number belongs to no process that could be asked about. At most 9
    // digits keep the value within a 32-bit pid_t.
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos || number.size() > 9)
        return true;
    // Signal 0 only asks whether the process exists. Any error but ESRCH, such as EPERM for
    // another user's process, means that it does.
    return ::kill(pid_t(std::stol(number)), 0) != 0 && errno == ESRCH;
}

bool endsWith(const std::string& text, const std::string& end)
{
    // The size is compared first, or the subtraction would wrap around for a text shorter than the
    // ending.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Makes the folder and its parents, private to the user where new.
bool makeFolders(const std::string& path)
{
    // Starts at 1 to pass over the root: "/a/b" makes "/a" when it reaches the second slash, then
    // "/a/b" at the end of the string.
    for (std::size_t at = 1; at <= path.size(); ++at) {
        if (at < path.size() && path[at] != '/')
            continue;
        const std::string part = path.substr(0, at);
        // EEXIST also covers a plain file of that name; the constructor's O_DIRECTORY refuses one
        // in the last place.
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

}  // namespace

std::string soundFontIdentity(const std::string& path)
{
    struct stat info {};
    // A file that cannot be examined is known by its path alone.
    if (::stat(path.c_str(), &info) != 0)
        return path;
    char identity[160];
    std::snprintf(identity, sizeof identity, "%lld %lld.%09ld %llu", static_cast<long long>(info.st_size),
                  static_cast<long long>(info.st_mtim.tv_sec), info.st_mtim.tv_nsec,
                  static_cast<unsigned long long>(info.st_ino));
    return path + " " + identity;
}

SoundKeeper::SoundKeeper(const std::string& folder, std::string synthesis, std::uint32_t sampleRate)
    : synthesis_(std::move(synthesis)), sampleRate_(sampleRate)
{
    // A relative path would depend on the working directory. Returning here leaves folder_ at -1,
    // which turns the keeper off.
    if (folder.empty() || folder[0] != '/' || !makeFolders(folder))
        return;
    // The folder itself must not be a link to somewhere else.
    folder_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    prune();
}

SoundKeeper::~SoundKeeper()
{
    if (folder_ >= 0)
        ::close(folder_);
}

KeptSoundHeader::Key SoundKeeper::keyOf(const std::vector<unsigned char>& tune) const
{
    GChecksum* sha = g_checksum_new(G_CHECKSUM_SHA256);
    // The text comes before the tune's bytes in the hash, so changing it makes every sound kept so
    // far unreachable.
    const std::string what = "tavorine kept sound 1\n" + synthesis_ + "\n";
    g_checksum_update(sha, reinterpret_cast<const guchar*>(what.data()), gssize(what.size()));
    g_checksum_update(sha, tune.data(), gssize(tune.size()));
    KeptSoundHeader::Key key{};
    // GLib needs the buffer's size here and writes back the digest's, 32 bytes for SHA-256.
    gsize length = key.size();
    g_checksum_get_digest(sha, key.data(), &length);
    g_checksum_free(sha);
    return key;
}

std::string SoundKeeper::nameOf(const KeptSoundHeader::Key& key)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string name;
    for (const unsigned char byte : key) {
        // High half first: the byte 171 gives "a" (171 >> 4 is 10), then "b" (171 & 15 is 11).
        name += kHex[byte >> 4];
        name += kHex[byte & 15];
    }
    return name + kSuffix;
}

std::unique_ptr<KeptSoundReader> SoundKeeper::find(const KeptSoundHeader::Key& key)
{
    if (folder_ < 0)
        return nullptr;
    const std::string name = nameOf(key);
    auto reader = KeptSoundReader::open(folder_, name, key, sampleRate_);
    // A missing file ends up here as well, and deleting it then does nothing.
    if (!reader) {
        ::unlinkat(folder_, name.c_str(), 0);
        return nullptr;
    }
    // Played now: the last to go when the budget is short.
    ::utimensat(folder_, name.c_str(), nullptr, AT_SYMLINK_NOFOLLOW);
    return reader;
}

void SoundKeeper::forget(const KeptSoundHeader::Key& key)
{
    if (folder_ >= 0)
        ::unlinkat(folder_, nameOf(key).c_str(), 0);
}

std::unique_ptr<KeptSoundWriter> SoundKeeper::keep(const KeptSoundHeader::Key& key)
{
    if (folder_ < 0)
        return nullptr;
    return KeptSoundWriter::create(folder_, nameOf(key), key, sampleRate_);
}

void SoundKeeper::prune()
{
    if (folder_ < 0)
        return;
    // closedir closes the descriptor it was given, so it gets a duplicate and folder_ stays open.
    // The two share one read position, which is why the listing is rewound before it is read.
    const int listing = ::dup(folder_);
    DIR* dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!dir) {
        if (listing >= 0)
            ::close(listing);
        return;
    }
    ::rewinddir(dir);
    struct Kept {
        std::timespec played;
        std::uint64_t size;
        std::string name;
    };
    std::vector<Kept> kept;
    std::uint64_t total = 0;
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        struct stat info {};
        // Links are not followed, and only regular files are counted or deleted.
        if (::fstatat(folder_, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
            continue;
        if (endsWith(name, kSuffix)) {
            kept.push_back({info.st_mtim, std::uint64_t(info.st_size), name});
            // Only finished sounds count towards the budget; parts do not.
            total += std::uint64_t(info.st_size);
        } else if (name.find(kPart) != std::string::npos && (writerHasEnded(name) || now - info.st_mtime > kStalePart)) {
            ::unlinkat(folder_, name.c_str(), 0);
        }
    }
    ::closedir(dir);
    std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) {
        return a.played.tv_sec != b.played.tv_sec ? a.played.tv_sec < b.played.tv_sec : a.played.tv_nsec < b.played.tv_nsec;
    });
    for (const Kept& oldest : kept) {
        if (total <= kBudget)
            break;
        // Five sounds of 60 MiB make 300, over the budget of 256; deleting the oldest leaves 240
        // and the loop stops. A file that cannot be deleted still counts, so the next one goes
        // instead.
        if (::unlinkat(folder_, oldest.name.c_str(), 0) == 0)
            total -= oldest.size;
    }
}

}  // namespace tavorine
