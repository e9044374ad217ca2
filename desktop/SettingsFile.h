#pragma once

#include <QString>
#include <cstddef>
#include <optional>
#include <string>

namespace tavorine {

// The settings file's bytes on disk.
namespace SettingsFile {

// Larger files are refused, never cut: no settings file comes near it.
inline constexpr std::size_t kLargest = std::size_t(128) << 20;

// The whole file, empty when there is none. Nothing, with the reason in
// problem, when something else is in its place, it cannot be read or it is
// larger than kLargest.
std::optional<std::string> read(const QString& path, std::string& problem);

// Puts bytes in place of the file at path, whole or not at all: written to a
// new file beside it, flushed to disk and renamed over it, with the file's
// permissions. A new file left by a write that was cut off is removed
// first. A file the user may not write is not replaced.
bool replace(const QString& path, const std::string& bytes, std::string& problem);

}  // namespace SettingsFile

}  // namespace tavorine
