#pragma once

#include <string>

namespace tavorine {

// Why name cannot be a show's name, empty when it can: it is a folder's
// name that the options dialog lists.
std::string showNameProblem(const std::string& name);

}  // namespace tavorine
