#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pack/PackRequests.h"

namespace tavorine {

struct ParsedCommand {
    std::optional<PackRequest> request;
    std::string error;  // why there is no request: for the user, with the command it concerns
};

// The arguments after the program's name.
ParsedCommand parsePackCommand(const std::vector<std::string>& arguments);

}  // namespace tavorine
