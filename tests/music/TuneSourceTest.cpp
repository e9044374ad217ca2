/*
 * Checks that a tune sounds the same whether TuneSource synthesizes it or reads it from a file its
 * SoundKeeper kept. A source without a keeper renders the reference, and other sources must match
 * it sample for sample. A source pointed at a SoundFont that does not exist shows that its sound
 * came from the kept file. Playing follows one path: start hands over a tune, fill is asked for
 * sound period by period, ended tells when the notes are over, and stop followed by one more fill
 * closes the tune before a test looks in the cache folder.
 */
#include "music/TuneSource.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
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
    // The bytes are checked before they are moved into the Tune, which takes its length in ticks
    // and seconds from that check.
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
    // Four beats of 480 ticks at MIDI's default half second each. Key 60 gives 60, 64, 68 and 72
    // on channel 0, with 72 struck on every beat on channel 1, so different keys make different
    // tunes.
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
        // The member initialiser has already searched for a SoundFont, and an empty path means it
        // found none. A fatal failure here keeps the test body from running.
        ASSERT_FALSE(soundFont_.empty()) << "a General MIDI SoundFont is needed (Debian: timgm6mb-soundfont)";
        quietLibraries();
        settings_ = new_fluid_settings();
        // Makes FluidSynth's player advance by the samples rendered and not by the system clock.
        // Without it two renderings of a tune could differ, and the exact comparisons below would
        // fail.
        fluid_settings_setstr(settings_, "player.timing-source", "sample");
    }

    // The sources are locals of the test bodies, so they are gone before the settings they were
    // built with.
    void TearDown() override { delete_fluid_settings(settings_); }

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
        // Two samples a frame, left and right in turn.
        Samples period(std::size_t(TuneSource::kPeriodFrames) * 2);
        int left = after;
        // Gives up after a minute of sound, 44100 * 2 * 60 samples, so that a source which never
        // reports its end cannot hang the test.
        while (left > 0 && played.size() < 44100u * 2 * 60) {
            source.fill(period.data(), TuneSource::kPeriodFrames);
            played.insert(played.end(), period.begin(), period.end());
            if (source.ended()) {
                // Holds just for the first period that reports the end, because left drops right
                // after it. The frame noted is the end of that period. The period itself counts as
                // one of `after`: with 3, two more follow it.
                if (left == after && ended)
                    *ended = played.size() / 2;
                --left;
            }
        }
        return played;
    }

    // The first `frames` frames of the tune, asked for in pieces of uneven
    // sizes, some shorter than a period and some longer, as 16-bit samples
    // or as two channels of floating-point samples put back into 16 bits.
    static Samples playInPieces(TuneSource& source, const std::shared_ptr<const Tune>& tune, std::size_t frames,
                                bool floating)
    {
        source.start(tune);
        Samples played(frames * 2);
        std::vector<float> left(frames), right(frames);
        const int pieces[] = {1000, 4096, 9000, 3096, 64};
        for (std::size_t at = 0, i = 0; at < frames; ++i) {
            // The sizes repeat in turn, and the last piece is cut so that exactly `frames` frames
            // are asked for and the buffers are not overrun.
            const int n = int(std::min<std::size_t>(std::size_t(pieces[i % std::size(pieces)]), frames - at));
            if (floating)
                source.fill(left.data() + at, right.data() + at, n);
            else
                source.fill(played.data() + at * 2, n);
            at += std::size_t(n);
        }
        if (floating) {
            for (std::size_t i = 0; i < frames; ++i) {
                // Undoes a scaling by 1/32768, so 0.5 becomes 16384 again. The comparison with
                // 16-bit samples is exact only because the source uses that same scale.
                played[2 * i] = static_cast<std::int16_t>(std::lround(left[i] * 32768.0f));
                played[2 * i + 1] = static_cast<std::int16_t>(std::lround(right[i] * 32768.0f));
            }
        }
        return played;
    }

    // Counts finished sounds alone: a file still being written ends in ".part" and a process
    // number, which is then its extension.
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
    // Ends three periods after the tune does, with no stop, so it is the start of the next tune
    // that has to finish this one's file.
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

TEST_F(TuneSourceTest, AnOutputAskingInUnevenPiecesHearsTheSameSound)
{
    const auto tune = ringing(60);
    TuneSource fresh(settings_, soundFont_);
    const Samples rendered = play(fresh, tune);
    const std::size_t frames = rendered.size() / 2;
    const Samples expected(rendered.begin(), rendered.begin() + std::ptrdiff_t(frames * 2));

    TuneSource synthesized(settings_, soundFont_);
    EXPECT_EQ(playInPieces(synthesized, tune, frames, true), expected);

    const std::string cache = dir_.file("cache");
    const auto keeps = keeper(cache);
    TuneSource first(settings_, soundFont_, keeps.get());
    play(first, tune);
    first.stop();
    Samples period(std::size_t(TuneSource::kPeriodFrames) * 2);
    // The folder is read after this fill, not straight after stop; the test does not count on stop
    // alone to finish the file.
    first.fill(period.data(), TuneSource::kPeriodFrames);
    ASSERT_EQ(keptSounds(cache), 1u);
    TuneSource later(settings_, dir_.file("nowhere.sf2"), keeps.get());
    EXPECT_EQ(playInPieces(later, tune, frames, false), expected);
    EXPECT_EQ(playInPieces(later, tune, frames, true), expected);
}

// Counted in frames: twice as many samples and four times as many bytes.
Samples::size_type framesOfAChunk() { return KeptSoundHeader::kChunkFrames; }

std::vector<unsigned char> contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Rendered anew, the synthesizer loading its SoundFont only then, and kept
// again as it was.
TEST_F(TuneSourceTest, AKeptSoundThatIsNotWholeOrSoundIsRenderedAnew)
{
    const auto tune = ringing(60);
    TuneSource fresh(settings_, soundFont_);
    const Samples rendered = play(fresh, tune);
    // The tune must run past two chunks, or the damage to the second one would have nothing to
    // hit.
    ASSERT_GT(rendered.size(), 2 * framesOfAChunk() * 2);

    // Flips bits of the byte at `at`.
    const auto patch = [](std::size_t at, unsigned char bits) {
        // Captures by value, since the arguments of patch are gone by the time the table's
        // function is called.
        return [at, bits](const std::string& path) {
            std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
            file.seekg(std::streamoff(at));
            const auto byte = static_cast<unsigned char>(file.get());
            // Reading moved the position on by one, and a file stream needs a seek between reading
            // and writing. The XOR with a nonzero value is certain to change the byte.
            file.seekp(std::streamoff(at));
            file.put(char(byte ^ bits));
        };
    };
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> spoil;
        bool heardUntilTheDamage;
    };
    // The offset of the last case passes the header and one whole chunk of four-byte frames, then
    // 100 bytes more, which is frame 25 of the second chunk.
    const std::vector<Case> cases{
        {"cut short",
         [](const std::string& path) { std::filesystem::resize_file(path, std::filesystem::file_size(path) - 1); },
         false},
        {"of another version of the form", patch(8, 3), false},
        {"a sample of its second chunk changed", patch(KeptSoundHeader::kHeaderSize + framesOfAChunk() * 4 + 100, 0x10),
         true},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case, so that the one file found in it is the one this round kept.
        const std::string cache = dir_.file("cache" + std::to_string(++round));
        const auto keeps = keeper(cache);
        Samples period(std::size_t(TuneSource::kPeriodFrames) * 2);
        const auto keepWhole = [&period](TuneSource& source) {
            source.stop();
            source.fill(period.data(), TuneSource::kPeriodFrames);
        };
        TuneSource first(settings_, soundFont_, keeps.get());
        play(first, tune);
        keepWhole(first);
        ASSERT_EQ(keptSounds(cache), 1u);
        const std::string kept = std::filesystem::directory_iterator(cache)->path().string();
        const auto keptBytes = contents(kept);
        c.spoil(kept);

        TuneSource later(settings_, soundFont_, keeps.get());
        // Damage inside a later chunk shows only when playing gets there: the first chunk is
        // heard, the rest is silence and the file is dropped, so the next play renders anew. The
        // other two cases are noticed before any sound comes out, and their first play must
        // already be right.
        if (c.heardUntilTheDamage) {
            const Samples heard = play(later, tune);
            ASSERT_GE(heard.size(), framesOfAChunk() * 2);
            EXPECT_TRUE(std::equal(heard.begin(), heard.begin() + std::ptrdiff_t(framesOfAChunk() * 2), rendered.begin()));
            EXPECT_TRUE(std::all_of(heard.begin() + std::ptrdiff_t(framesOfAChunk() * 2), heard.end(),
                                    [](std::int16_t s) { return s == 0; }));
            EXPECT_EQ(keptSounds(cache), 0u);
        }
        EXPECT_EQ(play(later, tune), rendered);
        keepWhole(later);
        // The new file must have the same name and the same bytes as the one that was spoiled.
        EXPECT_EQ(contents(kept), keptBytes);
    }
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
    // Counts every entry and not just finished sounds, so a part left behind would fail the test
    // too.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cache), {}), 0);
}

// A show ends by leaving the process, so the part of the tune it was playing
// stays; the next show's keeper removes it, but not a part still written.
TEST_F(TuneSourceTest, APartLeftByAShowThatEndedGoesWithTheNextShow)
{
    const std::string cache = dir_.file("cache");
    std::filesystem::create_directory(cache);
    // A child that has exited and been waited for leaves a process number that belongs to no
    // running process. It leaves by _exit so that it runs none of the exit handlers it shares with
    // the test program.
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    ASSERT_GT(ended, 0);
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
    const std::string left = cache + "/a.sound.part" + std::to_string(ended);
    const std::string written = cache + "/b.sound.part" + std::to_string(::getpid());
    std::ofstream(left) << "left";
    std::ofstream(written) << "written";

    // Building the keeper is enough to clear the folder; no tune is played. The part that carries
    // this process's own number must survive.
    const auto keeps = keeper(cache);
    EXPECT_FALSE(std::filesystem::exists(left));
    EXPECT_TRUE(std::filesystem::exists(written));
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
    // Stops at the first period that reports the end.
    play(source, tune, 1);
    source.stop();
    Samples period(std::size_t(TuneSource::kPeriodFrames) * 2);
    source.fill(period.data(), TuneSource::kPeriodFrames);
    EXPECT_EQ(period, Samples(period.size(), 0));
    ASSERT_EQ(keptSounds(cache), 1u);
    TuneSource later(settings_, dir_.file("nowhere.sf2"), keeps.get());
    // Compares 40 periods from the end on, although the first source was heard for one of them.
    // The kept file must therefore hold the ringing that nobody listened to.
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
    // A write past the limit raises SIGXFSZ, which ends the process by default. Ignored, it turns
    // into an ordinary failed write, as on a full disk.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // Just the soft limit is lowered, so it can be raised again afterwards. At four bytes a frame
    // 64 KiB hold 16384 frames, about 0.37 seconds, far less than the tune.
    small.rlim_cur = 64 * 1024;
    ::setrlimit(RLIMIT_FSIZE, &small);
    TuneSource diskFull(settings_, soundFont_, keeps.get());
    const Samples played = play(diskFull, tune);
    ::setrlimit(RLIMIT_FSIZE, &before);
    // Limit and handler are restored before the checks, so that a failure report written to a file
    // is not cut off by them.
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(played, rendered);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cache), {}), 0);
}

}  // namespace
}  // namespace tavorine
