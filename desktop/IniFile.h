#pragma once

#include <QByteArray>
#include <map>
#include <optional>
#include <string>

namespace tavorine {

// The settings file's text as Qt's INI format reads and writes it, for the
// keys of one section. Qt's reader gets a private copy of the text, never
// the file itself, which it would open blocking and take as it finds it.
class IniFile {
public:
    using Values = std::map<std::string, std::string>;

    // Every key of the section, each value one text.
    static Values read(const QByteArray& text, const char* section);

    // The text with these values set in the section and the rest kept;
    // nothing when it could not be written.
    static std::optional<QByteArray> withValues(const QByteArray& text, const char* section, const Values& values);
};

}  // namespace tavorine
