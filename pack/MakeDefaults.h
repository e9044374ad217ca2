#pragma once

#include <string>

#include "pack/PackRequests.h"

namespace tavorine {

// Fills in what make was not told: the show's name from the first folder
// among the sources, the folder of shows from the user's settings
// (configuredShowsFolder, empty when none is set), the title from the name.
// Gives back what is still missing, for the user; empty when nothing is.
std::string completeMakeRequest(MakeRequest& request, const std::string& configuredShowsFolder);

// The package folder that the options dialog stored for this user (TVRdir
// of $XDG_CONFIG_HOME/Tavorine/Tavorine.ini); empty when none is stored.
std::string configuredShowsFolder();

}  // namespace tavorine
