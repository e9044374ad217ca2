/*
 * Joins the arguments into one text and cuts the switch from its front.
 */
#include "startup/CommandLine.h"

#include <cctype>

namespace tavorine {

std::string commandLineText(const std::vector<std::string>& arguments)
{
    std::string text;
    for (const auto& argument : arguments) {
        // Compares addresses, not texts, so a later argument equal to the first still gets its
        // blank.
        if (&argument != &arguments.front())
            text += ' ';
        text += argument;
    }
    return text;
}

std::string switchOf(const std::string& commandLine)
{
    // Empty text gives an empty switch; "/show" gives "/S".
    std::string result = commandLine.substr(0, 2);
    for (char& c : result)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

}  // namespace tavorine
