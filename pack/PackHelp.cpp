/*
 * Holds the help texts of the tool and picks one by the command's name. An empty command gets the
 * text on the tool as a whole, and a name without a text gets nullopt, which lets the caller tell
 * an unknown command from one it can answer. The texts repeat option names, defaults and limits
 * that are set elsewhere, so a change there has to be made here by hand.
 */
#include "pack/PackHelp.h"

namespace tavorine {

namespace {

// The raw string is printed as it stands, line breaks included. It starts right after the opening
// parenthesis so that no blank line comes first, and its last line break ends the output.
constexpr const char* kOverview = R"(Usage: tavorine-pack COMMAND [OPTION]... ARGUMENT...
Makes, checks and tries Tavorine show packages.

Commands:
  make    make a package from pictures and tunes
  check   report every problem of a package
  try     run the show full screen on a package
  info    print a package's information file and counts

tavorine-pack COMMAND --help tells more of each command; --version prints
the version.
)";

// Has to agree with makeOptions in PackCommandLine.cpp for the names, the short letters and the
// speeds 2 to 5. The defaults 1.0 and 2 are filled in by parseMake, while 1920x1080 and the order
// by name come from the initial values in MakeRequest.
constexpr const char* kMake = R"(Usage: tavorine-pack make [--name NAME] [-o FOLDER] [OPTION]... SOURCE...
Makes the show package FOLDER/NAME from the SOURCEs: picture files, tune
files and folders of them, as phones and cameras leave them.

  --name NAME       the show's name, also its folder's name and its files' stem
                    (default: the name of the first folder among the SOURCEs)
  -o, --output FOLDER  the folder of shows to make the package in (default:
                    the package folder stored by the options dialog)
  --title T         line 1 of the information file (default: the name)
  --author A, --company C, --url U, --email E
                    lines 2 to 5
  --version V       line 6 (default: 1.0)
  --speed 2..5      line 9: 2 pauses 2 to 3 s on each picture, 3 up to 1 s,
                    4 and 5 not at all (default: 2)
  --icon FILE       a picture, copied into the package and named on line 8
  --max-size WxH    the screen the show is meant for (default: 1920x1080);
                    larger pictures are scaled down to fit a pixel inside it
  --order name|date|shuffle
                    name: natural order of the paths (img2 before img10);
                    date: when each photo was taken (EXIF, else the file's
                    time); shuffle: at random (default: name)
  --max-pictures N  N pictures spread evenly over that order
  -r, --recursive   take the files in folders within the folders named too
  --strict          fail when a source cannot be read or a picture is
                    damaged, instead of leaving it out
  --force           replace a show package that is already there, when it
                    holds nothing but a package's own files
  -n, --dry-run     print the order and what would be left out; make nothing

What is a picture or a tune is told by the content: sidecars, videos and
text are left out, in one line. Pictures are JPEG, PNG, GIF, BMP, WebP,
TIFF, HEIC, AVIF and the other formats Qt reads; they are turned the right
way up, scaled down and written as NAME.1, NAME.2, ... (JPEG for photos,
PNG for drawn art and pictures with transparent parts), at most 998. A
damaged picture (a JPEG cut short) is named and left out. Tunes pass the
show's MIDI check and become NAME1.mid, NAME2.mid, ... The package is built
beside its place and put there only when whole: an interrupted or failed
run leaves nothing behind, and what a killed run left is cleaned up by the
next. A progress line goes to standard error when it is a terminal.
)";

// The exit statuses are those of PackTool.cpp: check gives 0 or 1 depending on whether an error is
// among the findings, and 2 is kUsageError. The default size is kDefaultScreen, the same as for
// make.
constexpr const char* kCheck = R"(Usage: tavorine-pack check [--json] [--max-size WxH] FOLDER
Reports every problem of the package FOLDER, one line each, with the file it
concerns: missing, unreadable or damaged pictures and tunes, gaps in the
numbering, an information file that is missing, short or wrong, an icon
that cannot be shown, and files whose names the show never reads; "no
problems found" when there are none. Pictures larger than the screen
(--max-size, default 1920x1080) are warned of. Control characters in names
and texts are printed as escapes.

  --json            the findings as JSON, for other tools; a name that is
                    not UTF-8 also comes as its bytes in base64

Exit status: 0 when there is no error (warnings may be), 1 when there is,
2 when the command line is wrong.
)";

// The option matches the one row of tryOptions; music is on unless it is given.
constexpr const char* kTry = R"(Usage: tavorine-pack try [--no-music] FOLDER
Runs the show on the package FOLDER full screen, as tavorine /s runs the
show chosen in the options dialog, and ends when the show ends. The show
gets settings of its own for the run: yours are neither read nor changed.
Move the mouse or click the picture to end it.

  --no-music        the show plays no tunes
)";

// The usage line shows no option because info has an empty option table; --help works all the
// same, as it is caught before the table is used.
constexpr const char* kInfo = R"(Usage: tavorine-pack info FOLDER
Prints the ten lines of the package's information file as the options
dialog reads them, and the pictures and tunes the show counts.
)";

}  // namespace

std::optional<std::string> packHelp(const std::string& command)
{
    // Reached for a command line with no arguments, for a first word of --help or -h, and for
    // "help" with nothing after it.
    if (command.empty())
        return kOverview;
    if (command == "make")
        return kMake;
    if (command == "check")
        return kCheck;
    if (command == "try")
        return kTry;
    if (command == "info")
        return kInfo;
    // Reached by "help foo", since the word after help is not checked when the command line is
    // parsed; the caller turns it into a usage error.
    return std::nullopt;
}

}  // namespace tavorine
