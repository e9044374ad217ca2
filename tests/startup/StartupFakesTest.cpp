/*
 * Tests the fakes that the start-up tests lean on, since a fake that lost or reordered a call
 * would make their results worthless. The settings store must log its reads and writes, the system
 * must turn requests into transcript lines in call order, and the scratch folder must remove
 * itself from disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "fakes/FakeSettingsStore.h"
#include "fakes/FakeSystem.h"
#include "fakes/ScratchFolder.h"
#include "fakes/Transcript.h"

namespace tavorine {
namespace {

using namespace fakes;

TEST(FakeSettingsStoreTest, writesAreKeptInOrderAndMissingKeysReadEmpty)
{
    // Contents given here are not logged as writes, so writes() later lists just the three calls
    // below.
    FakeSettingsStore store({{"SSname", "alps"}, {"SSspeed", "3"}});

    store.write("TVRdir", "/shows");
    store.write("SSname", "test");
    store.write("TVRdir", "/other");

    EXPECT_EQ(store.read("SSname"), "test");
    EXPECT_EQ(store.read("TVRdir"), "/other");
    EXPECT_EQ(store.read("SSspeed"), "3");
    EXPECT_EQ(store.read("TVRsound"), "");
    // Both writes to TVRdir stay in the log, though a read returns the later value.
    EXPECT_EQ(store.writes(), (std::vector<std::pair<std::string, std::string>>{
                                  {"TVRdir", "/shows"}, {"SSname", "test"}, {"TVRdir", "/other"}}));
    // A read of a missing key is logged like the others.
    EXPECT_EQ(store.reads(), (std::vector<std::string>{"SSname", "TVRdir", "SSspeed", "TVRsound"}));
}

TEST(FakeSettingsStoreTest, syncReportsWhatItIsTold)
{
    FakeSettingsStore store;
    EXPECT_TRUE(store.sync());
    store.setSyncSucceeds(false);
    EXPECT_FALSE(store.sync());
    // The failed sync counts as well.
    EXPECT_EQ(store.syncs(), 2);
}

TEST(FakeSystemTest, systemRecordsEveryRequest)
{
    Transcript transcript;
    FakeSystem system(transcript);
    // Requests go through the base class, the way code that knows just System makes them, while
    // the test sets up and inspects through the fake.
    System& real = system;

    EXPECT_FALSE(real.previousInstance());
    system.setPreviousInstance(true);
    EXPECT_TRUE(real.previousInstance());
    real.setTitle("Tavorine");
    real.messageBox("plain");
    real.messageBox("grave", System::Critical);
    real.showPointer(false);
    real.setScreenSaverActive(false);
    real.endProcess();

    EXPECT_EQ(real.title(), "Tavorine");
    ASSERT_EQ(system.messages().size(), 2u);
    EXPECT_EQ(system.messages()[0].style, System::Plain);
    EXPECT_EQ(system.messages()[1].style, System::Critical);
    EXPECT_EQ(system.pointerShown(), false);
    EXPECT_EQ(system.screenSaverActive(), false);
    EXPECT_EQ(system.endProcessCalls(), 1);
    // Setting the previous instance and asking for the title leave no line. A critical message is
    // marked in its line, a plain one is not.
    EXPECT_EQ(transcript.lines(),
              (std::vector<std::string>{"previousInstance -> false", "previousInstance -> true", "setTitle Tavorine",
                                        "messageBox plain", "messageBox critical grave", "showPointer false",
                                        "setScreenSaverActive false", "endProcess"}));
}

TEST(ScratchFolderTest, scratchFolderGoesWithEverythingInIt)
{
    std::string path;
    {
        ScratchFolder scratch;
        // Copied out so that the path can still be checked after the inner block has destroyed the
        // folder.
        path = scratch.path();
        // The parent folders a and a/b do not exist yet, so addFile has to create them.
        scratch.addFile("a/b/c.1");
        scratch.addFolder("d");
        EXPECT_TRUE(std::filesystem::is_regular_file(path + "/a/b/c.1"));
        EXPECT_TRUE(std::filesystem::is_directory(path + "/d"));
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace tavorine
