/*
 * Builds a package out of sight and puts it in place by renaming. create makes and locks a hidden
 * folder beside the target, the caller fills it, and commit renames it to the target, first moving
 * an old package aside if replacing is allowed. Until commit succeeds, the destructor removes the
 * folder. cleanUpLeftovers finds folders of earlier runs by the same name pattern and uses the
 * same lock to tell abandoned ones from those in use, so names and locking must stay in step
 * across all three.
 */
#include "pack/StagingFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace tavorine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kMaking = "making";
constexpr const char* kReplaced = "replaced";

// For the target /a/show and "making" this gives ".show.making-". Creation and clean-up both build
// names from it, so leftovers are found only while they agree.
std::string siblingPrefix(const fs::path& target, const char* purpose)
{
    return "." + target.filename().string() + "." + purpose + "-";
}

// A private folder beside target, named after it.
std::optional<std::string> hiddenSibling(const fs::path& target, const char* purpose, std::string* problem)
{
    // mkdtemp writes its unique letters over the six X in this string. The folder goes beside the
    // target because a rename cannot cross file systems.
    std::string pattern = (target.parent_path() / (siblingPrefix(target, purpose) + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) {
        if (problem)
            *problem = "cannot make a folder in " + target.parent_path().string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    return pattern;
}

// The folder locked for as long as the descriptor is open; -1 when it
// cannot be, or another process holds it.
int lockFolder(const std::string& folder)
{
    // O_NOFOLLOW refuses a symbolic link in the folder's place. O_CLOEXEC keeps a program started
    // meanwhile from inheriting the descriptor, and with it the lock.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return -1;
    // Without LOCK_NB this would wait for the other maker to finish instead of reporting the
    // folder as in use.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void unlock(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// The mask can be read only by setting another, so it is zero for a moment, for the whole process,
// and then put back.
mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

void say(std::string* problem, std::string text)
{
    if (problem)
        *problem = std::move(text);
}

// A trailing slash leaves a path without a file name: "out/show/" would give siblings named after
// nothing. Taking the parent path drops just the slash, so both spellings lead to the same folder.
fs::path cleanTarget(const std::string& target)
{
    const fs::path absolute = fs::absolute(fs::path(target).lexically_normal());
    return absolute.has_filename() ? absolute : absolute.parent_path();
}

// Whether folder holds only files, as every make writes: a folder within
// it is no make's.
bool holdsOnlyFiles(const fs::path& folder, std::uintmax_t& bytes)
{
    std::error_code error;
    bytes = 0;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        // is_regular_file follows links, so a link to a file needs its own test.
        if (!entry->is_regular_file(error) || entry->is_symlink(error))
            return false;
        bytes += entry->file_size(error);
    }
    // A folder that could not be read to its end counts as holding something else, which keeps it
    // from being removed.
    return !error;
}

// Rounds to the nearest unit of 2^20 bytes: 1572864 bytes, one and a half, become 2 MB.
std::string megabytes(std::uintmax_t bytes)
{
    return bytes < (1 << 20) ? "under 1 MB" : std::to_string((bytes + (1 << 19)) >> 20) + " MB";
}

}  // namespace

std::vector<std::string> cleanUpLeftovers(const std::string& target)
{
    const fs::path clean = cleanTarget(target);
    std::vector<std::string> notes;
    std::error_code error;
    for (const char* purpose : {kMaking, kReplaced}) {
        const std::string prefix = siblingPrefix(clean, purpose);
        for (fs::directory_iterator entry(clean.parent_path(), error), end; !error && entry != end; entry.increment(error)) {
            const std::string name = entry->path().filename().string();
            // The six characters are those mkdtemp filled in; a longer or shorter name is not one
            // of these folders.
            if (!name.starts_with(prefix) || name.size() != prefix.size() + 6)
                continue;
            const std::string path = entry->path().string();
            // The lock stays held while the folder is dealt with, so two clean-ups running at once
            // do not both work on it.
            int lock = lockFolder(path);
            if (lock < 0)
                continue;  // in use, or not a folder of ours
            std::uintmax_t bytes = 0;
            std::error_code failed;
            // With nothing at the target, the folder moved aside is the package itself, so it must
            // go back rather than be deleted. symlink_status makes even a dangling link count as
            // something there. Comparing pointers works because the loop takes its values from
            // these same constants.
            if (purpose == kReplaced && !fs::exists(fs::symlink_status(clean, failed))) {
                fs::rename(path, clean, failed);
                notes.push_back(failed ? "could not put back " + clean.string() + " from " + path + ", where a make that was killed had moved it: " + failed.message()
                                       : "put back " + clean.string() + ", which a make that was killed had moved aside to replace it");
            } else if (!holdsOnlyFiles(path, bytes)) {
                notes.push_back("left " + path + " as it is: a make that was killed left it, but it holds more than a make writes");
            } else {
                fs::remove_all(path, failed);
                notes.push_back(failed ? "could not remove " + path + ", left by a make that was killed: " + failed.message()
                                       : "removed " + path + " (" + megabytes(bytes) + "), left by a make that was killed");
            }
            unlock(lock);
        }
    }
    return notes;
}

std::optional<StagingFolder> StagingFolder::create(const std::string& target, std::string* problem)
{
    const fs::path clean = cleanTarget(target);
    std::error_code error;
    // Parents that exist already are no error here.
    fs::create_directories(clean.parent_path(), error);
    if (error) {
        say(problem, "cannot make the folder " + clean.parent_path().string() + ": " + error.message());
        return std::nullopt;
    }
    std::optional<std::string> path = hiddenSibling(clean, kMaking, problem);
    if (!path)
        return std::nullopt;
    const int lock = lockFolder(*path);
    // mkdtemp makes it private; the package is for everyone who may read
    // the folder it goes into.
    ::chmod(path->c_str(), 0777 & ~currentUmask());
    return StagingFolder(std::move(*path), clean.string(), lock);
}

StagingFolder::StagingFolder(StagingFolder&& other) noexcept
    : path_(std::move(other.path_)), target_(std::move(other.target_)), lock_(other.lock_)
{
    // A moved-from string need not be empty, so it is cleared: otherwise the destructor of the
    // emptied object could delete the folder the new one owns. The lock is given up likewise, so
    // that it is closed once.
    other.path_.clear();
    other.lock_ = -1;
}

StagingFolder::~StagingFolder()
{
    // The path is empty after a commit or a move, and then there is nothing to remove. The lock
    // goes last, so no clean-up steps in during the removal.
    if (!path_.empty()) {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    unlock(lock_);
}

bool StagingFolder::commit(bool replace, std::string* problem)
{
    std::error_code error;
    // The link itself is looked at, not what it points to, so a dangling link also occupies the
    // target.
    const bool occupied = fs::exists(fs::symlink_status(target_, error));
    if (occupied && !replace) {
        say(problem, target_ + " exists already");
        return false;
    }
    std::optional<std::string> old;
    // Held while the package replaced lies aside, so that no other make
    // takes it for a leftover.
    int oldLock = -1;
    if (occupied) {
        old = hiddenSibling(target_, kReplaced, problem);
        if (!old)
            return false;
        // The lock belongs to the open folder and not to its name, so it still holds after the
        // rename.
        oldLock = lockFolder(target_);
        // Over the empty folder just made: a rename may replace an empty folder.
        fs::rename(target_, *old, error);
        if (error) {
            unlock(oldLock);
            std::error_code ignored;
            fs::remove(*old, ignored);
            say(problem, "cannot move " + target_ + " aside: " + error.message());
            return false;
        }
    }
    fs::rename(path_, target_, error);
    if (error) {
        // The message is written before the old package is put back, because that rename
        // overwrites error.
        say(problem, "cannot rename " + path_ + " to " + target_ + ": " + error.message());
        if (old)
            fs::rename(*old, target_, error);
        unlock(oldLock);
        return false;
    }
    // From here the folder is the finished package, and the destructor must not remove it. Failing
    // to delete the old one does not undo the success.
    path_.clear();
    if (old)
        fs::remove_all(*old, error);
    unlock(oldLock);
    return true;
}

}  // namespace tavorine
