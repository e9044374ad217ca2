/*
 * Checks how a program's path is quoted for the Exec line of an autostart entry, and then the text
 * of a whole entry.
 */
#include <gtest/gtest.h>

#include "idle/core/AutostartEntry.h"

namespace tavorine {
namespace {

TEST(AutostartEntry, execQuotesWhatTheFormatWantsQuoted)
{
    // Two rounds of escaping meet here: quoting puts a backslash before a dollar sign, quote or
    // backslash, and the entry's string rules double each backslash, so one in the path becomes
    // four. A percent sign is doubled instead, as it would start a field code, and needs no
    // quotes.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/usr/bin/tavorine-idle", "/usr/bin/tavorine-idle"},
        {"/home/me/my programs/tavorine-idle", "\"/home/me/my programs/tavorine-idle\""},
        {"/opt/a$b/tavorine-idle", "\"/opt/a\\\\$b/tavorine-idle\""},
        {"/opt/100%/tavorine-idle", "/opt/100%%/tavorine-idle"},
        {"/opt/back\\slash", "\"/opt/back\\\\\\\\slash\""},
        {"/opt/quote\"d", "\"/opt/quote\\\\\"d\""},
        {"/opt/new\nline", "\"/opt/new\\nline\""},
    };
    for (const auto& [program, exec] : cases)
        EXPECT_EQ(quotedExecArgument(program), exec) << program;
}

TEST(AutostartEntry, startsTheWatcherAtItsPath)
{
    const std::string text = autostartEntryText("/usr/bin/tavorine-idle");

    // rfind with position 0 looks only at the start, so 0 means the text begins with the header.
    EXPECT_EQ(text.rfind("[Desktop Entry]\n", 0), 0u);
    EXPECT_NE(text.find("\nExec=/usr/bin/tavorine-idle\n"), std::string::npos);
    EXPECT_NE(text.find("\nType=Application\n"), std::string::npos);
    // A Hidden key set to true would make the desktop ignore the entry.
    EXPECT_EQ(text.find("Hidden"), std::string::npos);
}

}  // namespace
}  // namespace tavorine
