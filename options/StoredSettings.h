#pragma once

#include <QString>
#include <map>
#include <string>

namespace tavorine {

// The values of the five settings as the settings file holds them on disk
// now, a key missing from it as empty text; all empty when the file cannot
// be read.
std::map<std::string, std::string> readStoredSettings(const QString& iniPath);

}  // namespace tavorine
