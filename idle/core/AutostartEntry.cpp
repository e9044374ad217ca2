#include "idle/core/AutostartEntry.h"

namespace tavorine {

std::string quotedExecArgument(const std::string& program)
{
    // Characters that make the format want quotes; inside them, these four
    // take a backslash; "%" is doubled, being the format's field code.
    const std::string reserved = " \t\n\"'\\><~|&;$*?#()`";
    std::string inner;
    for (const char c : program) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            inner += '\\';
        inner += c;
        if (c == '%')
            inner += '%';
    }
    const bool quoted = program.find_first_of(reserved) != std::string::npos;
    // The key's value is itself a string, with escapes of its own.
    const std::string value = quoted ? '"' + inner + '"' : inner;
    std::string escaped;
    for (const char c : value) {
        switch (c) {
        case '\\': escaped += "\\\\"; break;
        case '\n': escaped += "\\n"; break;
        case '\t': escaped += "\\t"; break;
        case '\r': escaped += "\\r"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

std::string autostartEntryText(const std::string& program)
{
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Tavorine idle watcher\n"
           "Comment=Starts the Tavorine picture show when the desktop is idle\n"
           "Exec=" + quotedExecArgument(program) + "\n"
           "Icon=tavorine\n"
           "Terminal=false\n"
           "NoDisplay=true\n"
           "X-GNOME-Autostart-enabled=true\n";
}

}  // namespace tavorine
