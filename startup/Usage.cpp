/*
 * Builds the texts for --help and --version as whole strings that end in a newline, so a caller
 * can write them out as they are.
 */
#include "startup/Usage.h"

namespace tavorine {

std::string usageText()
{
    // Adjacent literals join into one string, so each row needs its own newline escape, and the
    // blanks inside the quotes set the columns.
    return "Usage: tavorine [SWITCH]\n"
           "A screen saver that plays picture shows with music.\n"
           "\n"
           "Switches (only the first two characters count, in either case):\n"
           "  /s                run the chosen show full screen\n"
           "  /c                open the options dialog: package folder, show, music\n"
           "  /?                show the About box\n"
           "  /p                end at once (there is no preview)\n"
           "  /a                say that there are no password options, then end\n"
           "\n"
           "For screen-saver hosts:\n"
           "  -root, --root     run the show in $XSCREENSAVER_WINDOW, or else on the root window\n"
           "  -window-id ID, --window-id ID\n"
           "                    run the show in the window ID (decimal or 0x hex)\n"
           "\n"
           "  --help            print this help and end\n"
           "  --version         print the version and end\n"
           "\n"
           "Settings are kept in $XDG_CONFIG_HOME/Tavorine/Tavorine.ini. See tavorine(1).\n";
}

std::string versionText()
{
    // TAVORINE_VERSION must be a string literal, because it is joined to its neighbours at compile
    // time: "1.0" gives "tavorine 1.0" and a newline.
    return "tavorine " TAVORINE_VERSION "\n";
}

}  // namespace tavorine
