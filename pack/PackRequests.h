#pragma once

#include <QSize>
#include <string>
#include <variant>
#include <vector>

#include "package/ShowInfoWriter.h"

namespace tavorine {

// The screen a package is made for unless told otherwise.
inline const QSize kDefaultScreen(1920, 1080);

enum class PictureOrder { Name, Date, Shuffle };

struct MakeRequest {
    std::string name;  // empty: the name of the first folder among the sources
    ShowInfoFields info;  // the picture count is filled in when made
    std::string iconSource;
    QSize screen = kDefaultScreen;
    PictureOrder order = PictureOrder::Name;
    // The folder of shows; the package goes into <outputFolder>/<name>.
    // Empty: the package folder of the user's settings.
    std::string outputFolder;
    bool recursive = false;
    bool strict = false;
    bool force = false;
    bool dryRun = false;
    int maxPictures = 0;  // 0: every picture, up to the most a show holds
    std::vector<std::string> sources;
};

struct CheckRequest {
    std::string folder;
    QSize screen = kDefaultScreen;
    bool json = false;
};

struct TryRequest {
    std::string folder;
    bool music = true;
};

struct InfoRequest {
    std::string folder;
};

struct VersionRequest {};

struct HelpRequest {
    std::string command;  // empty for the tool as a whole
};

using PackRequest = std::variant<HelpRequest, VersionRequest, MakeRequest, CheckRequest, TryRequest, InfoRequest>;

}  // namespace tavorine
