/*
 * Tests a proposed name against one rule after another and returns the message of the first it
 * breaks, so a name that breaks several gets one reason.
 */
#include "pack/ShowName.h"

namespace tavorine {

namespace {

constexpr const char* kPlaceholderEntry = "[no files available]";

}  // namespace

std::string showNameProblem(const std::string& name)
{
    // Comes first because front() below needs a character.
    if (name.empty())
        return "a show needs a name";
    if (name.find_first_of("/\\") != std::string::npos)
        return "a show's name is a folder's name and holds no / or \\";
    if (name.front() == '.')
        return "the options dialog does not list hidden folders, so a show's name cannot start with a dot";
    if (name == kPlaceholderEntry)
        return "the options dialog shows that text when it finds no show";
    return {};
}

}  // namespace tavorine
