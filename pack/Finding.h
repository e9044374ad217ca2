#pragma once

#include <string>

namespace tavorine {

// One problem of a package, about one file of it.
struct Finding {
    enum class Severity { Error, Warning };
    Severity severity = Severity::Error;
    std::string kind;     // a short fixed name, for other tools ("picture-gap")
    std::string file;     // relative to the package folder; empty for the folder itself
    std::string message;  // for the author

    bool operator==(const Finding&) const = default;
};

}  // namespace tavorine
