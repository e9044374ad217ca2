#pragma once

#include <string>
#include <vector>

#include "pack/Finding.h"

namespace tavorine {

// "<folder>/<file>: error: <message>", a line each, as compilers write;
// control characters escaped (terminalText).
std::string findingLines(const std::string& folder, const std::vector<Finding>& findings);

// The same as one JSON object: the folder, the counts and the findings,
// each with its severity, kind, file and message. A folder or file name
// that is not UTF-8 also comes as its bytes in base64 ("file_base64").
std::string findingJson(const std::string& folder, const std::vector<Finding>& findings);

bool hasError(const std::vector<Finding>& findings);

}  // namespace tavorine
