#pragma once

#include <optional>
#include <string>

namespace tavorine {

// The help of the tool as a whole (command empty) or of one command;
// nothing for an unknown command.
std::optional<std::string> packHelp(const std::string& command);

}  // namespace tavorine
