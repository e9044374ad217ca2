/*
 * Gives a test its own folder on disk for the life of the object. The constructor makes it under a
 * unique name, the add and write methods fill it, and the destructor clears it away. Both write
 * methods end in addFile, which makes the parent folders first, and failures to create or write
 * throw.
 */
#include "fakes/ScratchFolder.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace tavorine::fakes {

ScratchFolder::ScratchFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tavorine-test-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so it needs a writable buffer, and path_ can be taken
    // only afterwards.
    if (!::mkdtemp(pattern.data()))
        throw std::system_error(errno, std::generic_category(), "cannot make a scratch folder");
    path_ = pattern;
}

ScratchFolder::~ScratchFolder()
{
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string ScratchFolder::addFile(const std::string& relative) const
{
    // The argument must be relative: joining an absolute path would drop path_ and land outside
    // the folder.
    const std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    // Opening for output creates the file, or empties one that is already there; the temporary
    // stream closes it again at once.
    if (!std::ofstream(file))
        throw std::runtime_error("cannot make " + file.string());
    return file.string();
}

std::string ScratchFolder::write(const std::string& relative, const std::vector<unsigned char>& bytes) const
{
    const std::string file = addFile(relative);
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + file);
    return file;
}

std::string ScratchFolder::writeText(const std::string& relative, std::string_view bytes) const
{
    // The view's length decides what is written, so zero bytes inside the text are kept.
    return write(relative, std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

std::string ScratchFolder::addFolder(const std::string& relative) const
{
    const std::filesystem::path folder = path_ / relative;
    std::filesystem::create_directories(folder);
    return folder.string();
}

}  // namespace tavorine::fakes
