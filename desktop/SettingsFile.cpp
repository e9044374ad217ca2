/*
 * Reads the settings file whole, within a size limit, and replaces it through a new file in the
 * same folder. Replacing runs in a fixed order: check the old file, clear leftovers, create, set
 * the mode, write, flush, close, rename, flush the folder. Until the rename the old file is
 * untouched, so a failure before it costs only the new file, which is unlinked.
 */
#include "desktop/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "package/RegularFile.h"

namespace tavorine::SettingsFile {

namespace {

// Marks the new files this writer makes beside the settings file.
constexpr const char* kNewFileMark = ".saving-";

// Takes the error as a value, since later calls such as unlink may change errno.
bool fail(std::string& problem, int error)
{
    problem = std::strerror(error);
    return false;
}

std::string tooLarge()
{
    return "it is larger than " + std::to_string(kLargest >> 20) + " MB, too large to be a settings file";
}

// Matches names by prefix alone, so the six random letters need not be known. A folder that cannot
// be opened is passed over.
void removeLeftovers(const QByteArray& folder, const QByteArray& prefix)
{
    DIR* entries = ::opendir(folder.constData());
    if (!entries)
        return;
    while (const dirent* entry = ::readdir(entries))
        if (std::strncmp(entry->d_name, prefix.constData(), static_cast<std::size_t>(prefix.size())) == 0)
            ::unlinkat(::dirfd(entries), entry->d_name, 0);
    ::closedir(entries);
}

// A new file of its own beside the target, opened for writing.
int createBeside(const QByteArray& target, mode_t mode, QByteArray& name)
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target + kNewFileMark;
        // sizeof counts the closing zero, so the index runs from 0 to 61 over 62 characters.
        for (int letter = 0; letter < 6; ++letter)
            name += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
        // O_EXCL makes a name already taken fail with EEXIST, which draws another name; any other
        // error ends the attempts.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// 0, or the error that stopped the write.
int writeAll(int fd, const std::string& bytes)
{
    // A write may take only part: if 4 of 10 bytes go, the next starts at offset 4 with 6 left.
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote < 0)
            return errno;
        if (wrote == 0)
            return EIO;
        done += static_cast<std::size_t>(wrote);
    }
    return 0;
}

// The rename itself is on disk once the folder is.
void syncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::optional<std::string> read(const QString& path, std::string& problem)
{
    std::optional<RegularFile> file = RegularFile::open(QFile::encodeName(path).toStdString(), &problem);
    if (!file) {
        // A missing file counts as empty settings, not as a failure.
        if (QFileInfo::exists(path))
            return std::nullopt;
        problem.clear();
        return std::string();
    }
    struct stat status {};
    if (::fstat(file->descriptor(), &status) == 0 && static_cast<std::uintmax_t>(status.st_size) > kLargest) {
        problem = tooLarge();
        return std::nullopt;
    }
    // Asking for one byte over the limit shows a file that grew after fstat.
    std::optional<std::string> bytes = file->read(kLargest + 1);
    if (!bytes) {
        problem = std::strerror(errno);
        return std::nullopt;
    }
    if (bytes->size() > kLargest) {
        problem = tooLarge();
        return std::nullopt;
    }
    return bytes;
}

bool replace(const QString& path, const std::string& bytes, std::string& problem)
{
    const QByteArray target = QFile::encodeName(path);
    const QString folderPath = QFileInfo(path).absolutePath();
    const QByteArray folder = QFile::encodeName(folderPath);
    QDir().mkpath(folderPath);
    struct stat status {};
    const bool exists = ::stat(target.constData(), &status) == 0;
    // Renaming needs rights on the folder only, so a read-only file would otherwise be replaced.
    if (exists && ::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0)
        return fail(problem, errno);

    removeLeftovers(folder, QFile::encodeName(QFileInfo(path).fileName()) + kNewFileMark);
    QByteArray name;
    // With umask 022, an old mode of 0664 is created as 0644, and fchmod restores it.
    const int fd = createBeside(target, exists ? status.st_mode & 07777 : 0666, name);
    if (fd < 0)
        return fail(problem, errno);
    // The mode given when creating lost what the umask takes away.
    int error = exists && ::fchmod(fd, status.st_mode & 07777) != 0 ? errno : 0;
    if (!error)
        error = writeAll(fd, bytes);
    // Flushed before the rename, so that after a crash the name cannot lead to unwritten contents.
    if (!error && ::fsync(fd) != 0)
        error = errno;
    // Closes even after an error, but keeps the first one.
    if (::close(fd) != 0 && !error)
        error = errno;
    if (!error && ::rename(name.constData(), target.constData()) != 0)
        error = errno;
    if (error) {
        ::unlink(name.constData());
        return fail(problem, error);
    }
    syncFolder(folder);
    return true;
}

}  // namespace tavorine::SettingsFile
