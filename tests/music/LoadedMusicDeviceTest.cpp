/*
 * Drives a music device whose playing code sits in a shared module: with the module absent, with a
 * text file in its place, and with the real one. The tests send it commands by name, read back its
 * mode and gather its complaints through a callback into messages_, which holds one message after
 * a failed load and none after a good one. The process's own memory map tells whether the module
 * is in yet, so nothing else in the process may load it first.
 */
#include "music/LoadedMusicDevice.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "demo/MidiWriter.h"
#include "fakes/ScratchFolder.h"

namespace tavorine {
namespace {

constexpr int kOpenNotPlaying = 525;

bool moduleLoaded()
{
    // Linux lists here the files mapped into the process, so the module's path appears once the
    // dynamic loader has mapped it. The leading slash ties the match to the start of a file name.
    std::ifstream maps("/proc/self/maps");
    const std::string text((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
    return text.find("/tavorine-music.so") != std::string::npos;
}

class LoadedMusicDeviceTest : public testing::Test {
protected:
    LoadedMusicDevice device(const std::string& modulePath)
    {
        return LoadedMusicDevice(modulePath, [this](const std::string& message) { messages_.push_back(message); });
    }

    std::string tune()
    {
        MidiWriter writer(480);
        writer.note(0, 0, 470, 0, 60, 110);
        writer.save(dir_.file("tune.mid"));
        return dir_.file("tune.mid");
    }

    fakes::ScratchFolder dir_;
    std::vector<std::string> messages_;
};

TEST_F(LoadedMusicDeviceTest, AMissingModuleFailsEveryOpenAndSaysWhyOnce)
{
    const std::string path = dir_.file("no-such-module.so");
    LoadedMusicDevice music = device(path);
    // Close succeeds even with no module to load, and leaves no message. The second Open fails
    // like the first but adds nothing to the one message counted below.
    EXPECT_TRUE(music.command("Close"));
    music.setFileName(tune());
    EXPECT_FALSE(music.command("Open"));
    EXPECT_FALSE(music.command("Open"));
    EXPECT_FALSE(music.command("Play"));
    EXPECT_EQ(music.mode(), MusicDevice::kNotOpen);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find(path), std::string::npos) << messages_[0];
    music.shutdown();
}

TEST_F(LoadedMusicDeviceTest, AFileThatIsNoModuleIsRefusedLikeAMissingOne)
{
    const std::string path = dir_.writeText("tavorine-music.so", "not a shared object");
    LoadedMusicDevice music = device(path);
    EXPECT_FALSE(music.command("Open"));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find(path), std::string::npos) << messages_[0];
}

// The only test that loads the real module, which stays in the process
// once loaded.
TEST_F(LoadedMusicDeviceTest, TheModuleIsLoadedAtTheFirstOpenAndPlaysTheTuneNamedBefore)
{
    ::setenv("TAVORINE_AUDIO_FILE", dir_.file("out.wav").c_str(), 1);
    LoadedMusicDevice music = device(TAVORINE_TEST_MUSIC_MODULE);
    music.setFileName(tune());
    EXPECT_TRUE(music.command("Close"));
    EXPECT_EQ(music.mode(), MusicDevice::kNotOpen);
    EXPECT_FALSE(moduleLoaded());

    ASSERT_TRUE(music.command("Open"));
    EXPECT_TRUE(moduleLoaded());
    EXPECT_EQ(music.mode(), kOpenNotPlaying);
    EXPECT_TRUE(music.command("Play"));
    EXPECT_EQ(music.mode(), MusicDevice::kPlaying);
    music.shutdown();
    ::unsetenv("TAVORINE_AUDIO_FILE");
    EXPECT_TRUE(messages_.empty());
    std::ifstream wav(dir_.file("out.wav"), std::ios::binary);
    char riff[4] = {};
    wav.read(riff, 4);
    EXPECT_EQ(std::string(riff, 4), "RIFF");
}

}  // namespace
}  // namespace tavorine
