/*
 * Completes a make request step by step, the name before the title that may copy it, and stops at
 * the first thing it cannot fill in. Values the user gave are left alone. The fallback folder is
 * passed in, so completing a request does not itself read the settings; configuredShowsFolder does
 * that.
 */
#include "pack/MakeDefaults.h"

#include <QSettings>
#include <QStandardPaths>
#include <filesystem>
#include <system_error>

#include "pack/ShowName.h"
#include "package/RegularFile.h"
#include "startup/SettingKeys.h"

namespace tavorine {

namespace fs = std::filesystem;

namespace {

// The name a folder is known by: "photos" for "photos/", "." and "/home/me/photos/.".
std::string folderName(const std::string& folder)
{
    std::error_code error;
    // Made absolute first, so that "." has a name at all. In "/home/me" it becomes "/home/me/",
    // which has no last part, and the parent path then drops the slash to give "me".
    fs::path path = fs::absolute(fs::path(folder), error).lexically_normal();
    if (!path.has_filename())
        path = path.parent_path();
    return path.filename().string();
}

}  // namespace

std::string completeMakeRequest(MakeRequest& request, const std::string& configuredShowsFolder)
{
    if (request.name.empty()) {
        std::string folder;
        // The first source that is a directory wins; plain files and paths that cannot be examined
        // are passed over.
        for (const std::string& source : request.sources) {
            std::error_code error;
            if (fs::is_directory(source, error)) {
                folder = source;
                break;
            }
        }
        if (folder.empty())
            return "--name wants the show's name (without it the show is named after the folder of pictures, and no "
                   "folder is named)";
        request.name = folderName(folder);
        // Only a name derived here is checked at this point, as a folder may have a name no show
        // can have. The message says where the name came from, since the user never typed it.
        if (const std::string problem = showNameProblem(request.name); !problem.empty())
            return "the show would be named \"" + request.name + "\" after the folder " + folder + ", but " + problem
                   + "; --name gives it a name";
    }
    if (request.outputFolder.empty()) {
        if (configuredShowsFolder.empty())
            return "-o wants the folder of shows to make the package in (the options dialog has no package folder "
                   "stored yet)";
        request.outputFolder = configuredShowsFolder;
    }
    if (request.info.title.empty())
        request.info.title = request.name;
    return {};
}

std::string configuredShowsFolder()
{
    const QString path =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Tavorine/Tavorine.ini");
    // QSettings would open a FIFO and wait.
    if (!RegularFile::open(path.toStdString()))
        return {};
    QSettings settings(path, QSettings::IniFormat);
    // A missing key gives an empty string, the same answer as a missing file.
    return settings.value(QStringLiteral("Configuration/") + QLatin1String(keys::TVRdir)).toString().toStdString();
}

}  // namespace tavorine
