#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavorine {

// The settings file's text in the INI form that QSettings reads and writes,
// read and changed in place: a value is set by replacing its own bytes, or by
// a line added to its section, and every other byte of the text stays as it
// was. Names of sections and keys are compared unescaped; each value is one
// text, commas included.
class IniFile {
public:
    using Values = std::map<std::string, std::string>;
    using Changes = std::vector<std::pair<std::string, std::string>>;
    using Keys = std::set<std::string, std::less<>>;

    // Every key of the section, or only these; of a key given more than
    // once, the last.
    static Values read(std::string_view text, std::string_view section, const Keys* only = nullptr);

    // The text with these values set in the section, new keys added in this
    // order after the section's last key. Nothing when the text cannot take
    // them without being rewritten (it ends inside an open quote).
    static std::optional<std::string> withValues(std::string_view text, std::string_view section,
                                                 const Changes& changes);
};

}  // namespace tavorine
