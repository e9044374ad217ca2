/*
 * Splits a path into shows folder and package name after making it absolute, so that even "." gets
 * a real name.
 */
#include "pack/PackageLocation.h"

#include <filesystem>
#include <system_error>

#include "package/ShowPaths.h"

namespace tavorine {

namespace fs = std::filesystem;

std::string PackageLocation::folder() const { return showFolder(showsFolder, name); }

PackageLocation locatePackage(const std::string& folder)
{
    std::error_code error;
    fs::path path = fs::absolute(fs::path(folder), error).lexically_normal();
    if (error)
        return {};
    // "shows/holiday/" ends in an empty filename; its parent path is the folder itself.
    if (!path.has_filename())
        path = path.parent_path();
    return {path.parent_path().string(), path.filename().string()};
}

}  // namespace tavorine
