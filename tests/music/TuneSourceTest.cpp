#include "music/TuneSource.h"

#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fluidsynth.h>
#include <gtest/gtest.h>

#include "demo/MidiWriter.h"
#include "fakes/ScratchFolder.h"
#include "music/FluidLog.h"
#include "music/SoundFontLocator.h"
#include "music/SoundKeeper.h"
#include "music/Tune.h"
#include "package/MidiFileCheck.h"

namespace tavorine {
namespace {

using Samples = std::vector<std::int16_t>;

std::shared_ptr<const Tune> tuneOf(const MidiWriter& writer)
{
    auto bytes = writer.bytes();
    const MidiFileInfo info = checkMidiFile(bytes);
    return std::make_shared<const Tune>(Tune{std::move(bytes), info.ticks, info.seconds});
}

// Two seconds of strings and a piano chord, which ring on past the end.
std::shared_ptr<const Tune> ringing(int key)
{
    MidiWriter writer(480);
    writer.programChange(0, 0, 0, 48);
    writer.controlChange(0, 0, 0, 91, 100);
    for (int i = 0; i < 4; ++i) {
        writer.note(0, std::uint32_t(i) * 480, 400, 0, key + 4 * i, 100);
        writer.note(0, std::uint32_t(i) * 480, 200, 1, key + 12, 90);
    }
    return tuneOf(writer);
}

class TuneSourceTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(soundFont_.empty()) << "a General MIDI SoundFont is needed (Debian: timgm6mb-soundfont)";
        quietLibraries();
        settings_ = new_fluid_settings();
        fluid_settings_setstr(settings_, "player.timing-source", "sample");
        // Kept as the device keeps it: the samples stay in memory for the
        // synthesizer of each tune.
        holder_ = new_fluid_synth(settings_);
        fluid_synth_sfload(holder_, soundFont_.c_str(), 1);
    }

    void TearDown() override
    {
        delete_fluid_synth(holder_);
        delete_fluid_settings(settings_);
    }

    std::unique_ptr<SoundKeeper> keeper(const std::string& folder) const
    {
        return std::make_unique<SoundKeeper>(folder, "the test's synthesis", 44100);
    }

    // Plays the tune from its start until it has ended and rung on for
    // `after` periods; with `ended`, the frame at which the source first
    // said the tune had ended.
    static Samples play(TuneSource& source, const std::shared_ptr<const Tune>& tune, int after = 40,
                        std::size_t* ended = nullptr)
    {
        source.start(tune);
        Samples played;
        Samples period(std::size_t(TuneSource::kPeriodFrames) * 2);
        int left = after;
        while (left > 0 && played.size() < 44100u * 2 * 60) {
            source.fill(period.data(), TuneSource::kPeriodFrames);
            played.insert(played.end(), period.begin(), period.end());
            if (source.ended()) {
                if (left == after && ended)
                    *ended = played.size() / 2;
                --left;
            }
        }
        return played;
    }

    std::size_t keptSounds(const std::string& folder) const
    {
        std::size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            count += entry.path().extension() == ".sound";
        return count;
    }

    fakes::ScratchFolder dir_;
    std::string soundFont_ = locateSoundFont("", {"/usr/share/sounds/sf2/TimGM6mb.sf2",
                                                   "/usr/share/sounds/sf2/default-GM.sf2"})
                                 .value_or("");
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* holder_ = nullptr;
};

TEST_F(TuneSourceTest, ATuneHeardAgainIsItsKeptSoundSampleForSample)
{
    const auto tune = ringing(60);
    std::size_t freshEnd = 0;
    TuneSource fresh(settings_, soundFont_);
    const Samples rendered = play(fresh, tune, 40, &freshEnd);
    ASSERT_GT(freshEnd, 0u);

    // The first play keeps the sound, though another tune played before.
    const std::string cache = dir_.file("cache");
    const auto firstKeeper = keeper(cache);
    TuneSource first(settings_, soundFont_, firstKeeper.get());
    play(first, ringing(48), 3);
    std::size_t firstEnd = 0;
    EXPECT_EQ(play(first, tune, 40, &firstEnd), rendered);
    EXPECT_EQ(firstEnd, freshEnd);
    // The other tune too, once the next tune was asked for.
    EXPECT_EQ(keptSounds(cache), 2u);

    // A later play, by a source that could not synthesize a note: its
    // SoundFont is nowhere.
    const auto laterKeeper = keeper(cache);
    TuneSource later(settings_, dir_.file("nowhere.sf2"), laterKeeper.get());
    std::size_t laterEnd = 0;
    EXPECT_EQ(play(later, tune, 40, &laterEnd), rendered);
    EXPECT_EQ(laterEnd, freshEnd);
}

TEST_F(TuneSourceTest, ATuneStoppedBeforeItsEndIsNotKept)
{
    const std::string cache = dir_.file("cache");
    const auto keeps = keeper(cache);
    TuneSource source(settings_, soundFont_, keeps.get());
    Samples period(std::size_t(TuneSource::kPeriodFrames) * 2);
    source.start(ringing(60));
    for (int i = 0; i < 5; ++i)
        source.fill(period.data(), TuneSource::kPeriodFrames);
    source.stop();
    source.fill(period.data(), TuneSource::kPeriodFrames);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cache), {}), 0);
}

// A tune stopped while it rings on past its end is kept whole all the same.
TEST_F(TuneSourceTest, ATuneStoppedAsItRingsOnIsKeptWhole)
{
    const auto tune = ringing(60);
    TuneSource fresh(settings_, soundFont_);
    const Samples rendered = play(fresh, tune);

    const std::string cache = dir_.file("cache");
    const auto keeps = keeper(cache);
    TuneSource source(settings_, soundFont_, keeps.get());
    play(source, tune, 1);
    source.stop();
    Samples period(std::size_t(TuneSource::kPeriodFrames) * 2);
    source.fill(period.data(), TuneSource::kPeriodFrames);
    EXPECT_EQ(period, Samples(period.size(), 0));
    ASSERT_EQ(keptSounds(cache), 1u);
    TuneSource later(settings_, dir_.file("nowhere.sf2"), keeps.get());
    EXPECT_EQ(play(later, tune), rendered);
}

TEST_F(TuneSourceTest, WithoutRoomToKeepTheTuneStillPlays)
{
    const auto tune = ringing(60);
    TuneSource fresh(settings_, soundFont_);
    const Samples rendered = play(fresh, tune);

    // A cache folder that cannot be made: a file stands in its way.
    dir_.writeText("file", "not a folder");
    const auto blocked = keeper(dir_.file("file/cache"));
    TuneSource noFolder(settings_, soundFont_, blocked.get());
    EXPECT_EQ(play(noFolder, tune), rendered);

    // A full disk: files may not grow past 64 KiB.
    const std::string cache = dir_.file("cache");
    const auto keeps = keeper(cache);
    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 64 * 1024;
    ::setrlimit(RLIMIT_FSIZE, &small);
    TuneSource diskFull(settings_, soundFont_, keeps.get());
    const Samples played = play(diskFull, tune);
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(played, rendered);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cache), {}), 0);
}

}  // namespace
}  // namespace tavorine
