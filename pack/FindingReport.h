#pragma once

#include <string>
#include <vector>

#include "pack/Finding.h"

namespace tavorine {

// "<folder>/<file>: error: <message>", a line each, as compilers write.
std::string findingLines(const std::string& folder, const std::vector<Finding>& findings);

// The same as one JSON object: the folder, the counts and the findings,
// each with its severity, kind, file and message.
std::string findingJson(const std::string& folder, const std::vector<Finding>& findings);

bool hasError(const std::vector<Finding>& findings);

}  // namespace tavorine
