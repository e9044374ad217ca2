/*
 * Drives LoadHandler with command lines against a fake system, settings store and mode launcher,
 * and compares the requests it made with an expected transcript. StartUp wires the fakes together;
 * system and launcher write into one shared transcript, so the order of requests across both is
 * checked too. The expected sequences are constants built from common openings and endings, and a
 * table pairs them with command lines. Further tests look at what the transcript does not hold,
 * such as the settings handed to a show and the X marker, and at hosted starts through loadHosted.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "fakes/FakeModeLauncher.h"
#include "fakes/FakeSettingsStore.h"
#include "fakes/FakeSystem.h"
#include "fakes/ScratchFolder.h"
#include "fakes/Transcript.h"
#include "startup/LoadHandler.h"

namespace tavorine {
namespace {

using Lines = std::vector<std::string>;

// The tests that expect zero counts with an empty store rely on there being no matching show files
// below this path on the machine.
const std::string kDefaultShows = "/default/shows";

// Member order matters, because members are built in declaration order: the transcript must exist
// before the system and launcher that take it, and the handler comes last because it takes the
// other fakes.
struct StartUp {
    explicit StartUp(std::map<std::string, std::string> stored = {}) : settings(std::move(stored)) {}

    fakes::Transcript transcript;
    fakes::FakeSystem system{transcript};
    fakes::FakeSettingsStore settings;
    fakes::FakeModeLauncher modes{transcript};
    LoadHandler handler{system, settings, modes, kDefaultShows};
};

// The first list is taken by value, so appending to it leaves the shared constants unchanged.
Lines concat(Lines lines, const Lines& more)
{
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

// Only a show asks whether another one runs.
const Lines kStart{"setTitle Tavorine"};
// Pointer and screen saver must be given back before endProcess, so this sequence is compared in
// order.
const Lines kUnload{"showPointer true", "setScreenSaverActive true", "endProcess"};
// The instance check comes before the title, and the pointer is hidden before the show runs. There
// is no unload at the end: load returns with the show started and the process not ended.
const Lines kShow{"previousInstance -> false", "setTitle Tavorine", "setScreenSaverActive false", "showPointer false",
                  "runShow"};
// Built at start-up from kStart, so it must stay below it; constants in one source file are
// initialised from top to bottom.
const Lines kOptions = concat(kStart, {"showOptionsDialog"});
const Lines kAbout = concat(kStart, {"showAboutBox"});
const Lines kQuietEnd = concat(kStart, kUnload);
const Lines kNoPassword = concat(concat(kStart, {"messageBox No password options available at this time."}), kUnload);
const Lines kHowToStart = concat(
    concat(kStart, {"messageBox This is a screen saver program.  Start it with /s to run the show or /c to choose a "
                    "show.  Use the /? parameter for file information."}),
    kUnload);

struct Dispatch {
    const char* name;
    const char* commandLine;
    // Points at one of the constants above, which live as long as the program, so rows can share a
    // sequence without copying it.
    const Lines* lines;
};

class LoadHandlerTest : public ::testing::TestWithParam<Dispatch> {};

TEST_P(LoadHandlerTest, loadDispatchesOnTheSwitch)
{
    StartUp startUp;

    startUp.handler.load(GetParam().commandLine);

    EXPECT_EQ(startUp.transcript.lines(), *GetParam().lines);
    EXPECT_EQ(startUp.system.title(), "Tavorine");
}

// The switch letter may be in either case, and a window number after it changes nothing: "/s:123"
// gives the same lines as "/s". Just the truly empty command line brings up the start
// instructions; two blanks, a lone slash, an unknown letter or a dash end without a message.
INSTANTIATE_TEST_SUITE_P(Switches, LoadHandlerTest,
    ::testing::Values(
        Dispatch{"show", "/s", &kShow},
        Dispatch{"showUpperCase", "/S", &kShow},
        Dispatch{"showWithWindowNumber", "/s:123", &kShow},
        Dispatch{"options", "/c", &kOptions},
        Dispatch{"optionsUpperCase", "/C", &kOptions},
        Dispatch{"optionsWithWindowNumber", "/c:1234", &kOptions},
        Dispatch{"about", "/?", &kAbout},
        Dispatch{"previewEndsSilently", "/p 1234", &kQuietEnd},
        Dispatch{"password", "/a 5", &kNoPassword},
        Dispatch{"emptyCommandLine", "", &kHowToStart},
        Dispatch{"twoBlanksEndSilently", "  ", &kQuietEnd},
        Dispatch{"unknownSwitchEndsSilently", "/x", &kQuietEnd},
        Dispatch{"dashIsNoSwitch", "-s", &kQuietEnd},
        Dispatch{"lonelySlashEndsSilently", "/", &kQuietEnd}),
    [](const ::testing::TestParamInfo<Dispatch>& info) { return std::string(info.param.name); });

TEST(LoadHandlerModeTest, aboutMarksTheWindowAsAboutOnly)
{
    StartUp startUp;

    startUp.handler.load("/?");

    // Asserted rather than expected, so that the test stops before an empty X is dereferenced.
    ASSERT_TRUE(startUp.handler.X.has_value());
    EXPECT_EQ(*startUp.handler.X, 666);
}

TEST(LoadHandlerModeTest, otherSwitchesLeaveXUnset)
{
    for (const char* commandLine : {"/s", "/c", "/p 1234", ""}) {
        SCOPED_TRACE(commandLine);
        // A new handler for each command line, so an X set by one could not be mistaken for the
        // result of another.
        StartUp startUp;
        startUp.handler.load(commandLine);
        EXPECT_FALSE(startUp.handler.X.has_value());
    }
}

TEST(LoadHandlerModeTest, showBesideAnotherShowUnloadsAndDoesNothingElse)
{
    StartUp startUp;
    // Must be set before load, which asks for it as its first step.
    startUp.system.setPreviousInstance(true);

    startUp.handler.load("/s");

    // The refusal comes before the title is set and before the store is read, so the title stays
    // empty and no reads are recorded.
    EXPECT_EQ(startUp.transcript.lines(), concat({"previousInstance -> true"}, kUnload));
    EXPECT_EQ(startUp.system.title(), "");
    EXPECT_TRUE(startUp.settings.reads().empty());
}

TEST(LoadHandlerModeTest, dialogsOpenWhateverElseRuns)
{
    for (const auto& [commandLine, lines] : {std::pair{"/c", &kOptions}, std::pair{"/?", &kAbout}}) {
        SCOPED_TRACE(commandLine);
        StartUp startUp;
        startUp.system.setPreviousInstance(true);
        startUp.handler.load(commandLine);
        // These sequences hold no previousInstance line, so this also proves that the dialogs
        // never ask about another instance.
        EXPECT_EQ(startUp.transcript.lines(), *lines);
    }
}

TEST(LoadHandlerModeTest, unloadShowsThePointerAndFreesTheScreenSaverBeforeEnding)
{
    StartUp startUp;

    // Called without a load before it: unload must give back pointer and screen saver whatever was
    // done earlier.
    startUp.handler.unload();

    EXPECT_EQ(startUp.transcript.lines(), kUnload);
    EXPECT_EQ(startUp.system.pointerShown(), true);
    EXPECT_EQ(startUp.system.screenSaverActive(), true);
    EXPECT_EQ(startUp.system.endProcessCalls(), 1);
}

TEST(LoadHandlerShowTest, showRunsWithTheStoredSettingsAndTheCountsOfItsFolder)
{
    fakes::ScratchFolder folder;
    for (const char* name : {"alps/alps.1", "alps/alps.2", "alps/alps.3", "alps/alps1.mid", "alps/alps2.mid"})
        folder.addFile(name);
    // Speed code 3 must reach the show as factor 25, with the raw text kept in SSspead. The stored
    // TVRsound arrives as SSsound.
    StartUp startUp({{"TVRdir", folder.path()}, {"SSname", "alps"}, {"SSspeed", "3"}, {"TVRsound", "0"}});

    startUp.handler.load("/s");

    // Stops the test if no show ran, since front() on an empty list is undefined.
    ASSERT_EQ(startUp.modes.shows().size(), 1u);
    const ShowSettings& show = startUp.modes.shows().front();
    EXPECT_EQ(show.TVRdir, folder.path());
    EXPECT_EQ(show.SSname, "alps");
    EXPECT_EQ(show.SSspead, "3");
    EXPECT_EQ(show.SSspeed, 25);
    EXPECT_EQ(show.SSsound, "0");
    EXPECT_EQ(show.NumPics, 3);
    EXPECT_EQ(show.NumSounds, 2);
    // A show started by a switch gets the default target, not a host or root window.
    EXPECT_EQ(startUp.modes.targets().front(), ShowTarget{});
    EXPECT_EQ(startUp.system.pointerShown(), false);
    EXPECT_EQ(startUp.system.screenSaverActive(), false);
}

TEST(LoadHandlerShowTest, showWithAnEmptyStoreRunsTheDefaultShowFromTheDefaultFolder)
{
    StartUp startUp;

    startUp.handler.load("/s");

    ASSERT_EQ(startUp.modes.shows().size(), 1u);
    const ShowSettings& show = startUp.modes.shows().front();
    EXPECT_EQ(show.TVRdir, kDefaultShows);
    EXPECT_EQ(show.SSname, "test");
    EXPECT_EQ(show.SSspeed, 10);
    EXPECT_EQ(show.SSsound, "1");
    EXPECT_EQ(show.NumPics, 0);
    EXPECT_EQ(show.NumSounds, 0);
}

TEST(LoadHandlerHostedTest, hostedShowLeavesLockPointerAndScreenSaverToTheHost)
{
    // The transcript prints the window number in decimal, so 0x2a00007 appears as 44040199 below.
    const ShowTarget window{ShowTarget::Kind::HostWindow, 0x2a00007};
    const ShowTarget root{ShowTarget::Kind::RootWindow};
    for (const auto& [target, line] :
         {std::pair{window, "runShow in host window 44040199"}, std::pair{root, "runShow on the root window"}}) {
        SCOPED_TRACE(line);
        fakes::ScratchFolder folder;
        folder.addFile("alps/alps.1");
        folder.addFile("alps/alps1.mid");
        StartUp startUp({{"TVRdir", folder.path()}, {"SSname", "alps"}, {"SSspeed", "5"}});
        // A host runs its preview and its full-screen show side by side.
        startUp.system.setPreviousInstance(true);

        startUp.handler.loadHosted(target);

        // The full list is compared, so a hosted start may not ask about another instance, hide
        // the pointer or touch the screen saver. It still reads the settings and counts the files,
        // as the checks below show.
        EXPECT_EQ(startUp.transcript.lines(), (Lines{"setTitle Tavorine", line}));
        ASSERT_EQ(startUp.modes.shows().size(), 1u);
        EXPECT_EQ(startUp.modes.targets().front(), target);
        const ShowSettings& show = startUp.modes.shows().front();
        EXPECT_EQ(show.SSspeed, 100);
        EXPECT_EQ(show.NumPics, 1);
        EXPECT_EQ(show.NumSounds, 1);
    }
}

}  // namespace
}  // namespace tavorine
