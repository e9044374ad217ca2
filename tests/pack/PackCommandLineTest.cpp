/*
 * Checks the packing tool's command line, from arguments to a request ready to run.
 * parsePackCommand turns the arguments into one of several request types or an error text. For
 * make, completeMakeRequest then fills in what was left out: the name from a source folder and the
 * output from a configured one. Error texts are compared word for word, so a change of wording
 * must be made here too.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "SampleFiles.h"
#include "fakes/ScratchFolder.h"
#include "pack/MakeDefaults.h"
#include "pack/PackCommandLine.h"

namespace tavorine {
namespace {

// Takes the vector by value so that a braced list can be written at the call.
ParsedCommand parse(std::vector<std::string> arguments) { return parsePackCommand(arguments); }

TEST(PackCommandLine, makeTakesItsOptionsInAnyOrderWithDefaultsForTheRest)
{
    // Mixes the forms an option may take: a value after it, a value after "=" and a short flag.
    // After "--" the leading dash of -odd.jpg no longer makes it an option, and the sources keep
    // their order although options stand between them.
    const ParsedCommand parsed = parse({"make", "photos", "--name", "holiday", "-o", "shows", "--speed=4", "-r",
                                        "--max-size", "1280x720", "--order", "date", "--author", "Andr\u00e9", "--", "-odd.jpg"});
    ASSERT_TRUE(parsed.request) << parsed.error;
    const auto& make = std::get<MakeRequest>(*parsed.request);
    EXPECT_EQ(make.name, "holiday");
    EXPECT_EQ(make.outputFolder, "shows");
    EXPECT_EQ(make.sources, (std::vector<std::string>{"photos", "-odd.jpg"}));
    EXPECT_EQ(make.info.speedCode, "4");
    EXPECT_EQ(make.info.author, "Andr\u00e9");
    EXPECT_EQ(make.info.title, "");  // the name, once it is known
    EXPECT_EQ(make.info.version, "1.0");
    EXPECT_EQ(make.screen, QSize(1280, 720));
    EXPECT_EQ(make.order, PictureOrder::Date);
    EXPECT_TRUE(make.recursive);
    EXPECT_FALSE(make.force);

    const ParsedCommand plain = parse({"make", "--name", "h", "-o", "s", "a.jpg"});
    ASSERT_TRUE(plain.request);
    const auto& defaults = std::get<MakeRequest>(*plain.request);
    EXPECT_EQ(defaults.info.speedCode, "2");
    EXPECT_EQ(defaults.screen, QSize(1920, 1080));
    EXPECT_EQ(defaults.order, PictureOrder::Name);
    // 0 means that no limit was given. --max-pictures itself refuses 0, so the two cannot be
    // confused.
    EXPECT_EQ(defaults.maxPictures, 0);
    EXPECT_FALSE(defaults.dryRun);

    // Name and output may be absent after parsing; they stay empty here, and completeMakeRequest
    // settles them.
    const ParsedCommand bare = parse({"make", "--dry-run", "--max-pictures", "200", "photos"});
    ASSERT_TRUE(bare.request) << bare.error;
    const auto& planned = std::get<MakeRequest>(*bare.request);
    EXPECT_EQ(planned.name, "");
    EXPECT_EQ(planned.outputFolder, "");
    EXPECT_TRUE(planned.dryRun);
    EXPECT_EQ(planned.maxPictures, 200);
    EXPECT_TRUE(std::holds_alternative<VersionRequest>(*parse({"--version"}).request));
}

TEST(PackCommandLine, mistakesAreNamed)
{
    // An empty value and a missing one are different mistakes: --name "" wants the show's name,
    // --name at the end wants a value. 0 and 999 lie just outside 1 to 998, 8x8 is below the least
    // side of 16, and 1920 lacks the x and the height. Options belong to a command: check takes
    // --json, try does not.
    const struct {
        std::vector<std::string> arguments;
        const char* error;
    } cases[] = {
        {{"pack"}, "unknown command pack; the commands are make, check, try and info"},
        {{"make", "--name", "", "a.jpg"}, "make: --name wants the show's name"},
        {{"make", "--max-pictures", "0", "a.jpg"}, "make: --max-pictures 0: give a number from 1 to 998, the most a show holds"},
        {{"make", "--max-pictures", "999", "a.jpg"}, "make: --max-pictures 999: give a number from 1 to 998, the most a show holds"},
        {{"make", "--max-pictures", "many", "a.jpg"}, "make: --max-pictures many: give a number from 1 to 998, the most a show holds"},
        {{"make", "--name", "h", "-o", "s"}, "make: name the pictures and tunes, or folders of them"},
        {{"make", "--name", "a/b", "-o", "s", "x"}, "make: --name a/b: a show's name is a folder's name and holds no / or \\"},
        {{"make", "--name", ".h", "-o", "s", "x"},
         "make: --name .h: the options dialog does not list hidden folders, so a show's name cannot start with a dot"},
        {{"make", "--name", "[no files available]", "-o", "s", "x"},
         "make: --name [no files available]: the options dialog shows that text when it finds no show"},
        {{"make", "--name", "h", "-o", "s", "--speed", "1", "x"},
         "make: --speed 1: the speed is 2 (slow, a pause of 2 to 3 s) to 5 (fastest, no pause)"},
        {{"make", "--name", "h", "-o", "s", "--max-size", "1920", "x"},
         "make: --max-size 1920: give the screen as WIDTHxHEIGHT, for example 1920x1080, each side from 16 to 16384"},
        {{"make", "--name", "h", "-o", "s", "--max-size", "8x8", "x"},
         "make: --max-size 8x8: give the screen as WIDTHxHEIGHT, for example 1920x1080, each side from 16 to 16384"},
        {{"make", "--name", "h", "-o", "s", "--order", "size", "x"}, "make: --order size: the order is name, date or shuffle"},
        {{"make", "--name", "h", "-o", "s", "--colour", "x"}, "make: unknown option --colour"},
        {{"make", "--name"}, "make: --name wants a value"},
        {{"make", "--force=yes"}, "make: --force=yes: --force takes no value"},
        {{"check"}, "check: name one package folder"},
        {{"check", "a", "b"}, "check: name one package folder"},
        {{"try", "--json", "a"}, "try: unknown option --json"},
        {{"info", "-x", "a"}, "info: unknown option -x"},
    };
    for (const auto& [arguments, error] : cases) {
        const ParsedCommand parsed = parse(arguments);
        // A mistake leaves no request behind, so a caller can tell success from failure by request
        // alone.
        EXPECT_FALSE(parsed.request) << error;
        EXPECT_EQ(parsed.error, error);
    }
}

TEST(PackCommandLine, makeNamesTheShowAfterItsFolderAndMakesItWhereTheSettingsSay)
{
    fakes::ScratchFolder scratch;
    // Made on disk, so that the sources name a real file and real folders.
    std::filesystem::create_directories(scratch.file("Holiday 2024"));
    std::filesystem::create_directories(scratch.file(".hidden"));
    test::writeBytes(scratch.file("one.jpg"), "x");
    // The first row takes the name from the folder although a file comes before it and the path
    // ends in a separator, and the output from the configured folder. In the second the given name
    // and output win over both. A lone file offers no name, a name taken from a folder obeys the
    // rule against a leading dot, and without -o or a configured folder there is no place for the
    // package.
    const struct {
        std::vector<std::string> sources;
        std::string name;
        std::string output;
        std::string configured;
        std::string madeAs;  // name and folder of shows, or the error
    } cases[] = {
        {{scratch.file("one.jpg"), scratch.file("Holiday 2024/")}, "", "", "/home/me/shows", "Holiday 2024 in /home/me/shows"},
        {{scratch.file("Holiday 2024")}, "trip", "out", "/home/me/shows", "trip in out"},
        {{scratch.file("one.jpg")}, "",  "out", "",
         "--name wants the show's name (without it the show is named after the folder of pictures, and no folder is named)"},
        {{scratch.file(".hidden")}, "", "out", "",
         "the show would be named \".hidden\" after the folder " + scratch.file(".hidden")
             + ", but the options dialog does not list hidden folders, so a show's name cannot start with a dot; --name "
               "gives it a name"},
        {{scratch.file("one.jpg")}, "trip", "", "",
         "-o wants the folder of shows to make the package in (the options dialog has no package folder stored yet)"},
    };
    for (const auto& [sources, name, output, configured, madeAs] : cases) {
        MakeRequest request;
        request.sources = sources;
        request.name = name;
        request.outputFolder = output;
        // Fills the request in place and returns the error, which is empty when it succeeds.
        const std::string error = completeMakeRequest(request, configured);
        // One string carries either result, so a row that expects an error also fails when the
        // request is completed, and the other way round.
        EXPECT_EQ(error.empty() ? request.name + " in " + request.outputFolder : error, madeAs);
        if (error.empty()) {
            // The title was left empty and takes the show's name, whether given or derived.
            EXPECT_EQ(request.info.title, request.name);
        }
    }
}

TEST(PackCommandLine, folderCommands)
{
    // Options may stand on both sides of the folder.
    const ParsedCommand check = parse({"check", "--json", "shows/holiday", "--max-size", "800x600"});
    ASSERT_TRUE(check.request);
    EXPECT_EQ(std::get<CheckRequest>(*check.request).folder, "shows/holiday");
    EXPECT_TRUE(std::get<CheckRequest>(*check.request).json);
    EXPECT_EQ(std::get<CheckRequest>(*check.request).screen, QSize(800, 600));
    const ParsedCommand trial = parse({"try", "--no-music", "h"});
    ASSERT_TRUE(trial.request);
    EXPECT_FALSE(std::get<TryRequest>(*trial.request).music);
    // Music is on unless --no-music turns it off.
    EXPECT_TRUE(std::get<TryRequest>(*parse({"try", "h"}).request).music);
}

TEST(PackCommandLine, helpForTheToolAndEachCommand)
{
    const struct {
        // An empty command stands for help on the whole tool, which is also what no arguments at
        // all give. The -h after check's folder still counts, and it asks for help on check.
        std::vector<std::string> arguments;
        const char* command;
    } cases[] = {
        {{}, ""}, {{"--help"}, ""}, {{"help"}, ""}, {{"help", "make"}, "make"},
        {{"make", "--help"}, "make"}, {{"check", "x", "-h"}, "check"}, {{"try", "--", "--help"}, ""},
    };
    for (const auto& [arguments, command] : cases) {
        const ParsedCommand parsed = parse(arguments);
        // This row yields a TryRequest, and std::get for a HelpRequest would throw on it, so it is
        // checked apart and its command column is not used.
        if (std::string(command).empty() && !arguments.empty() && arguments[0] == "try") {
            // After "--" it is a folder's name.
            ASSERT_TRUE(parsed.request);
            EXPECT_EQ(std::get<TryRequest>(*parsed.request).folder, "--help");
            continue;
        }
        ASSERT_TRUE(parsed.request) << parsed.error;
        EXPECT_EQ(std::get<HelpRequest>(*parsed.request).command, command);
    }
}

}  // namespace
}  // namespace tavorine
