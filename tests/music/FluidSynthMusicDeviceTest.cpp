#include "music/FluidSynthMusicDevice.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "demo/MidiWriter.h"
#include "fakes/ScratchFolder.h"
#include "music/SoundFontLocator.h"

namespace tavorine {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Bytes = std::vector<unsigned char>;
using Device = FluidSynthMusicDevice;

constexpr int kOpenNotPlaying = 525;

// Loud enough to be a note, well above dither.
constexpr double kSound = 0.01;
constexpr double kSilence = 0.001;
// The output renders a period ahead, 4096 frames (93 ms at 44.1 kHz): a
// change is heard up to that much after the clock says it was made.
constexpr double kOutputLag = 0.1;

struct Wav {
    int rate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;

    // Largest magnitude between two times, 1.0 being full scale.
    double peak(double from, double to) const
    {
        const auto frames = std::ptrdiff_t(samples.size()) / std::max(channels, 1);
        const auto first = std::clamp<std::ptrdiff_t>(std::ptrdiff_t(from * rate), 0, frames);
        const auto last = std::clamp<std::ptrdiff_t>(std::ptrdiff_t(to * rate), first, frames);
        int largest = 0;
        for (auto i = first * channels; i < last * channels; ++i)
            largest = std::max(largest, std::abs(int(samples[std::size_t(i)])));
        return largest / 32768.0;
    }

    double seconds() const { return double(samples.size()) / channels / rate; }
};

std::uint32_t le(const Bytes& b, std::size_t at, int size)
{
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = v << 8 | b[at + std::size_t(i)];
    return v;
}

std::optional<Wav> readWav(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const Bytes b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
        return std::nullopt;
    Wav wav;
    int bits = 0;
    for (std::size_t pos = 12; pos + 8 <= b.size();) {
        const std::string id(b.begin() + std::ptrdiff_t(pos), b.begin() + std::ptrdiff_t(pos) + 4);
        const std::size_t size = std::min<std::size_t>(le(b, pos + 4, 4), b.size() - pos - 8);
        const std::size_t body = pos + 8;
        if (id == "fmt " && size >= 16) {
            wav.channels = int(le(b, body + 2, 2));
            wav.rate = int(le(b, body + 4, 4));
            bits = int(le(b, body + 14, 2));
        } else if (id == "data") {
            for (std::size_t i = body; i + 1 < body + size; i += 2)
                wav.samples.push_back(static_cast<std::int16_t>(le(b, i, 2)));
        }
        pos = body + size + (size & 1);
    }
    if (bits != 16 || wav.channels < 1 || wav.rate < 1)
        return std::nullopt;
    return wav;
}

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Polls as the show does, until the tune is no longer playing.
double playOut(Device& device, Clock::time_point started, double atMost)
{
    while (device.mode() == MusicDevice::kPlaying && since(started) < atMost)
        std::this_thread::sleep_for(5ms);
    return since(started);
}

class FluidSynthMusicDeviceTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(soundFont_.empty()) << "a General MIDI SoundFont is needed (Debian: timgm6mb-soundfont)";
    }

    Device::Settings toFile() const { return {soundFont_, "", wavPath(), ""}; }
    std::string wavPath() const { return dir_.file("out.wav"); }

    std::unique_ptr<Device> device(Device::Settings settings, Device::Now now = Clock::now)
    {
        return std::make_unique<Device>(std::move(settings), std::move(now),
                                        [this](const std::string& message) { messages_.push_back(message); });
    }

    // Piano notes, one a quarter note at the default half a second each,
    // all sound cut at the end.
    std::string tune(const std::string& name, double seconds) const
    {
        MidiWriter writer(480);
        const int quarters = int(std::lround(seconds * 2));
        const auto end = std::uint32_t(quarters) * 480;
        for (int i = 0; i < quarters; ++i)
            writer.note(0, std::uint32_t(i) * 480, 470, 0, 60 + (i * 5) % 12, 110);
        writer.controlChange(0, end, 0, 120, 0);
        writer.save(dir_.file(name));
        return dir_.file(name);
    }

    // One organ chord held until the end.
    std::string heldChord(const std::string& name, std::uint32_t ticks) const
    {
        MidiWriter writer(480);
        writer.programChange(0, 0, 0, 19);
        for (int key : {48, 55, 60, 64})
            writer.note(0, 0, ticks, 0, key, 110);
        writer.save(dir_.file(name));
        return dir_.file(name);
    }

    std::string write(const std::string& name, const Bytes& bytes) const { return dir_.write(name, bytes); }

    // Waits until the recording holds this many seconds; false when it has
    // stopped growing (a hang guard, far longer than a loaded machine needs).
    bool recordUntil(double seconds) const;

    fakes::ScratchFolder dir_;
    std::string soundFont_ = locateSoundFont("", {"/usr/share/sounds/sf2/TimGM6mb.sf2",
                                                   "/usr/share/sounds/sf2/default-GM.sf2"})
                                 .value_or("");
    std::vector<std::string> messages_;
};

// Frames of sound in the WAV file so far: the file is written a period at a
// time as the sound is made, so this is the output's own clock.
double recordedSeconds(const std::string& wav)
{
    std::error_code error;
    const auto bytes = std::filesystem::file_size(wav, error);
    return error || bytes < 44 ? 0.0 : double(bytes - 44) / 4 / 44100;
}

bool FluidSynthMusicDeviceTest::recordUntil(double seconds) const
{
    const auto start = Clock::now();
    while (recordedSeconds(wavPath()) < seconds) {
        if (since(start) > 30.0)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

TEST_F(FluidSynthMusicDeviceTest, PlaysATuneUntilItsLastEventHasPlayed)
{
    for (const double seconds : {0.5, 3.0}) {
        SCOPED_TRACE(seconds);
        messages_.clear();
        // A clock that stands still: only the tune's own end ends it.
        auto music = device(toFile(), [] { return Clock::time_point{}; });
        EXPECT_EQ(music->mode(), MusicDevice::kNotOpen);
        music->setFileName(tune("tune1.mid", seconds));
        ASSERT_TRUE(music->command("Open")) << ::testing::PrintToString(messages_);
        EXPECT_EQ(music->mode(), kOpenNotPlaying);
        std::this_thread::sleep_for(100ms);

        const double played = recordedSeconds(wavPath());
        ASSERT_TRUE(music->command("Play"));
        EXPECT_EQ(music->mode(), MusicDevice::kPlaying);
        playOut(*music, Clock::now(), seconds + 20.0);
        const double ended = recordedSeconds(wavPath());
        EXPECT_EQ(music->mode(), kOpenNotPlaying);
        // Measured on the sound's own clock, which a busy machine does not
        // stretch: not before the last note, and not the seconds that
        // FluidSynth's player goes on saying it plays.
        EXPECT_GE(ended - played, seconds - 0.1);
        EXPECT_LT(ended - played, seconds + 1.0);
        music->shutdown();
        EXPECT_EQ(music->mode(), MusicDevice::kNotOpen);

        const auto wav = readWav(wavPath());
        ASSERT_TRUE(wav);
        EXPECT_EQ(wav->rate, 44100);
        EXPECT_EQ(wav->channels, 2);
        EXPECT_LT(wav->peak(0.0, played), kSilence);
        EXPECT_GT(wav->peak(played, played + 0.5), kSound);
        EXPECT_TRUE(messages_.empty()) << ::testing::PrintToString(messages_);
    }
}

TEST_F(FluidSynthMusicDeviceTest, CloseSilencesTheTuneAndTheNextOpenPlays)
{
    auto music = device(toFile());
    music->setFileName(heldChord("tune1.mid", 480 * 20));
    ASSERT_TRUE(music->command("Open"));
    ASSERT_TRUE(music->command("Play"));
    // Times are read off the recording, the sound's own clock: a busy
    // machine may hold the output up, but it cannot move a note in the file.
    const double played = recordedSeconds(wavPath());
    ASSERT_TRUE(recordUntil(played + 0.3));
    ASSERT_EQ(music->mode(), MusicDevice::kPlaying);
    const double playing = recordedSeconds(wavPath());
    ASSERT_TRUE(music->command("Close"));
    const double closed = recordedSeconds(wavPath());
    EXPECT_EQ(music->mode(), MusicDevice::kNotOpen);
    ASSERT_TRUE(recordUntil(closed + kOutputLag + 0.3));

    music->setFileName(tune("tune2.mid", 1.0));
    ASSERT_TRUE(music->command("Open"));
    EXPECT_EQ(music->mode(), kOpenNotPlaying);
    const double again = recordedSeconds(wavPath());
    ASSERT_TRUE(music->command("Play"));
    ASSERT_TRUE(recordUntil(again + kOutputLag + 0.4));
    EXPECT_EQ(music->mode(), MusicDevice::kPlaying);
    music->shutdown();

    const auto wav = readWav(wavPath());
    ASSERT_TRUE(wav);
    EXPECT_GT(wav->peak(played, playing), kSound);
    EXPECT_LT(wav->peak(closed + kOutputLag, again), kSilence);
    EXPECT_GT(wav->peak(again, again + kOutputLag + 0.4), kSound);
}

TEST_F(FluidSynthMusicDeviceTest, PlayAfterTheEndPlaysTheTuneAgain)
{
    Clock::time_point now = Clock::now();
    auto music = device(toFile(), [&now] { return now; });
    music->setFileName(heldChord("tune1.mid", 480 * 2));  // 1 s
    ASSERT_TRUE(music->command("Open"));
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(music->command("Play"));
        EXPECT_EQ(music->mode(), MusicDevice::kPlaying);
        now += 5s;
        EXPECT_EQ(music->mode(), kOpenNotPlaying);
    }
}

TEST_F(FluidSynthMusicDeviceTest, PlayWhilePlayingKeepsTheTuneGoing)
{
    Clock::time_point now = Clock::now();
    auto music = device(toFile(), [&now] { return now; });
    music->setFileName(heldChord("tune1.mid", 480 * 20));  // 10 s
    ASSERT_TRUE(music->command("Open"));
    ASSERT_TRUE(music->command("Play"));
    now += 12s;
    ASSERT_TRUE(music->command("Play"));
    now += 1500ms;
    // Still measured from the first "Play": 13.5 s is past 10 s and 3 s over.
    EXPECT_EQ(music->mode(), kOpenNotPlaying);
}

struct Overrun {
    const char* name;
    std::uint32_t ticks;  // at 480 a quarter note and half a second each
    Clock::duration lastPlaying;
};

TEST_F(FluidSynthMusicDeviceTest, EndsATuneThatPlaysPastItsLength)
{
    const std::vector<Overrun> cases{
        {"a minute long, 3 s over", 480 * 2 * 60, 63s},
        {"two hours long, capped at half an hour", 480 * 2 * 7200, 30min},
    };
    for (const Overrun& c : cases) {
        SCOPED_TRACE(c.name);
        Clock::time_point now = Clock::now();
        auto music = device(toFile(), [&now] { return now; });
        MidiWriter writer(480);
        writer.note(0, 0, 240, 0, 60, 100);
        writer.endAt(0, c.ticks);
        music->setFileName(write("tune1.mid", writer.bytes()));
        ASSERT_TRUE(music->command("Open"));
        ASSERT_TRUE(music->command("Play"));
        now += c.lastPlaying - 100ms;
        EXPECT_EQ(music->mode(), MusicDevice::kPlaying);
        now += 200ms;
        EXPECT_EQ(music->mode(), kOpenNotPlaying);
        now += 1h;
        EXPECT_EQ(music->mode(), kOpenNotPlaying);
        ASSERT_TRUE(music->command("Close"));
        EXPECT_EQ(music->mode(), MusicDevice::kNotOpen);
    }
}

TEST_F(FluidSynthMusicDeviceTest, SurvivesClosingWhilePlayingOverAndOver)
{
    auto music = device(toFile());
    music->setFileName(tune("tune1.mid", 2.0));
    for (int round = 0; round < 20; ++round) {
        ASSERT_TRUE(music->command("Open")) << "round " << round;
        ASSERT_TRUE(music->command("Play")) << "round " << round;
        std::this_thread::sleep_for(std::chrono::milliseconds(round % 7));
        ASSERT_TRUE(music->command("Close")) << "round " << round;
    }
    EXPECT_EQ(music->mode(), MusicDevice::kNotOpen);
}

// A format 0 file of the one track, ended, at 480 ticks a quarter note.
Bytes oneTrackFile(Bytes track)
{
    track.insert(track.end(), {0x00, 0xff, 0x2f, 0x00});
    Bytes file{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xe0, 'M', 'T', 'r', 'k'};
    for (int shift : {24, 16, 8, 0})
        file.push_back(static_cast<unsigned char>(track.size() >> shift));
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

// Note-ons on every key and channel, all at the same tick: a burst of them
// at each of `bursts` ticks half a second apart. The synthesizer works
// through a burst for a long while, which gives any stop a chance to fall
// in the middle of it.
Bytes denseTune(int bursts, int notesPerBurst)
{
    Bytes track;
    for (int burst = 0; burst < bursts; ++burst) {
        for (int note = 0; note < notesPerBurst; ++note) {
            // The delta time: 480 ticks (two bytes) before a burst, none inside it.
            if (note == 0 && burst > 0)
                track.insert(track.end(), {0x83, 0x60});
            else
                track.push_back(0);
            track.push_back(static_cast<unsigned char>(0x90 | (note / 128) % 16));
            track.push_back(static_cast<unsigned char>(note % 128));
            track.push_back(100);
        }
    }
    return oneTrackFile(std::move(track));
}

// Stopping a tune while the synthesizer is in the middle of a burst must
// not free what the player is still walking through.
TEST_F(FluidSynthMusicDeviceTest, StopsADenseTuneMidBurstSafely)
{
    auto music = device(toFile());
    music->setFileName(write("bursts.mid", denseTune(20, 100000)));
    for (int round = 0; round < 12; ++round) {
        ASSERT_TRUE(music->command("Open")) << ::testing::PrintToString(messages_);
        ASSERT_TRUE(music->command("Play"));
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + 37 * round % 300));
        ASSERT_TRUE(music->command("Close"));
    }
    music->shutdown();
}

// One track of note-ons of middle C, all at tick 0: the synthesizer's
// slowest crowd, minutes for a million.
Bytes oneKeyBurst(int notes)
{
    Bytes track;
    for (int note = 0; note < notes; ++note)
        track.insert(track.end(), {0x00, 0x90, 0x3c, 0x64});
    return oneTrackFile(std::move(track));
}

// The synthesizer takes minutes over a million notes at one instant; the
// show's thread, which sends the commands and reads the mode, must not wait
// for it, neither to change tunes nor to end.
TEST_F(FluidSynthMusicDeviceTest, NeverWaitsForTheSynthesizerOfADenseTune)
{
    const auto atOnce = [](const std::function<void()>& step) {
        const auto started = Clock::now();
        step();
        return since(started);
    };
    auto music = device(toFile());
    music->setFileName(write("dense.mid", oneKeyBurst(1 << 20)));
    ASSERT_TRUE(music->command("Open")) << ::testing::PrintToString(messages_);
    ASSERT_TRUE(music->command("Play"));
    // Well into the burst by now.
    std::this_thread::sleep_for(500ms);
    // Seconds of slack where the steps take milliseconds and the burst
    // takes minutes.
    EXPECT_LT(atOnce([&] { EXPECT_EQ(music->mode(), MusicDevice::kPlaying); }), 2.0);
    EXPECT_LT(atOnce([&] { EXPECT_TRUE(music->command("Close")); }), 2.0);
    music->setFileName(tune("next.mid", 1.0));
    EXPECT_LT(atOnce([&] { EXPECT_TRUE(music->command("Open")); }), 2.0);
    EXPECT_LT(atOnce([&] { EXPECT_TRUE(music->command("Play")); }), 2.0);
    EXPECT_EQ(music->mode(), MusicDevice::kPlaying);
    EXPECT_LT(atOnce([&] { music->shutdown(); }), 2.0);
}

// The natural end: the tune's last instant holds a million notes, and the
// next tune starts as soon as the device says the first has ended.
TEST_F(FluidSynthMusicDeviceTest, ChangesTunesAfterADenseLastInstantSafely)
{
    auto music = device(toFile());
    const std::string dense = write("dense.mid", denseTune(1, 1000000));
    const std::string next = tune("next.mid", 0.5);
    for (int round = 0; round < 3; ++round) {
        music->setFileName(round % 2 ? next : dense);
        ASSERT_TRUE(music->command("Open")) << ::testing::PrintToString(messages_);
        ASSERT_TRUE(music->command("Play"));
        playOut(*music, Clock::now(), 60.0);
        ASSERT_TRUE(music->command("Close"));
    }
    music->shutdown();
}

Bytes smpteTune()
{
    Bytes b = MidiWriter(480).bytes();
    b[12] = static_cast<unsigned char>(-25);
    b[13] = 40;
    return b;
}

Bytes escapeTune()
{
    return {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xe0,
            'M', 'T', 'r', 'k', 0, 0, 0, 8, 0x00, 0xf7, 0x01, 0xf8, 0x00, 0xff, 0x2f, 0x00};
}

Bytes manyTracks(int count)
{
    MidiWriter writer(480);
    for (int track = 1; track < count; ++track)
        writer.addTrack();
    return writer.bytes();
}

TEST_F(FluidSynthMusicDeviceTest, BadTunesFailOpenAndSayWhy)
{
    struct Case {
        const char* name;
        std::function<std::string()> make;
        const char* says;
    };
    const std::vector<Case> cases{
        {"missing file", [] { return std::string("/nonexistent/tune1.mid"); },
         "cannot read tune /nonexistent/tune1.mid: No such file or directory"},
        {"folder",
         [this] {
             std::filesystem::create_directory(dir_.file("tune2.mid"));
             return dir_.file("tune2.mid");
         },
         "not a regular file"},
        {"zero bytes", [this] { return write("tune3.mid", {}); }, "is not a MIDI file (empty file)"},
        {"not MIDI", [this] { return write("tune4.mid", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0}); },
         "is not a MIDI file (no MIDI header)"},
        {"truncated",
         [this] {
             const std::string whole = tune("tune5.mid", 1.0);
             std::filesystem::resize_file(whole, std::filesystem::file_size(whole) / 2);
             return whole;
         },
         "is a broken MIDI file: chunk runs past the end of the file"},
        {"bogus track length",
         [this] {
             Bytes b = MidiWriter(480).bytes();
             b[18] = 0x7f;
             return write("tune6.mid", b);
         },
         "is a broken MIDI file: chunk runs past the end of the file"},
        {"SMPTE timing", [this] { return write("tune7.mid", smpteTune()); },
         "cannot be played: FluidSynth does not play SMPTE-timed files"},
        {"escape event", [this] { return write("tune8.mid", escapeTune()); },
         "cannot be played: FluidSynth does not play files with escaped"},
        // FluidSynth 2.3 loads nothing of a file with 128 tracks or more.
        {"128 tracks", [this] { return write("tune9.mid", manyTracks(128)); },
         "cannot be played: FluidSynth plays at most 127 tracks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.clear();
        auto music = device(toFile());
        music->setFileName(c.make());
        EXPECT_FALSE(music->command("Open"));
        EXPECT_EQ(music->mode(), MusicDevice::kNotOpen);
        EXPECT_FALSE(music->command("Play"));
        EXPECT_EQ(music->mode(), MusicDevice::kNotOpen);
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_NE(messages_[0].find(c.says), std::string::npos) << messages_[0];
    }
}

TEST_F(FluidSynthMusicDeviceTest, BadTunesAreReportedOncePerCause)
{
    auto music = device(toFile());
    const std::string empty = write("tune1.mid", {});
    const std::string text = write("tune2.mid", {'h', 'e', 'l', 'l', 'o'});
    for (const std::string& file : {empty, empty, text, empty, text}) {
        music->setFileName(file);
        EXPECT_FALSE(music->command("Open"));
    }
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_NE(messages_[0].find(empty), std::string::npos);
    EXPECT_NE(messages_[1].find(text), std::string::npos);

    music->setFileName(tune("tune3.mid", 1.0));
    EXPECT_TRUE(music->command("Open"));
    EXPECT_EQ(messages_.size(), 2u);
}

TEST_F(FluidSynthMusicDeviceTest, FailsOpenWithoutAGeneralMidiSoundFont)
{
    const std::string notSoundFont = write("notes.sf2", {'j', 'u', 's', 't', ' ', 't', 'e', 'x', 't'});
    const std::vector<std::pair<std::string, std::string>> cases{
        {dir_.file("missing.sf2"),
         "no General MIDI SoundFont: cannot load " + dir_.file("missing.sf2") + ": No such file or directory"},
        {notSoundFont, "no General MIDI SoundFont: cannot load " + notSoundFont + ": not a SoundFont 2 file"},
    };
    for (const auto& [soundFont, says] : cases) {
        SCOPED_TRACE(soundFont);
        messages_.clear();
        auto music = device({soundFont, "", wavPath(), ""});
        music->setFileName(tune("tune1.mid", 1.0));
        for (int attempt = 0; attempt < 2; ++attempt) {
            EXPECT_FALSE(music->command("Open"));
            EXPECT_EQ(music->mode(), MusicDevice::kNotOpen);
        }
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0], says);
    }
}

TEST_F(FluidSynthMusicDeviceTest, FailsOpenWithoutSoundOutput)
{
    const std::vector<std::pair<Device::Settings, std::string>> cases{
        {{soundFont_, "nonesuch", "", ""}, "no sound output: nonesuch"},
        {{soundFont_, "", dir_.file("missing/out.wav"), ""}, "no sound output: cannot render to " + dir_.file("missing/out.wav")},
    };
    for (const auto& [settings, says] : cases) {
        SCOPED_TRACE(says);
        messages_.clear();
        auto music = device(settings);
        music->setFileName(tune("tune1.mid", 1.0));
        EXPECT_FALSE(music->command("Open"));
        EXPECT_EQ(music->mode(), MusicDevice::kNotOpen);
        EXPECT_FALSE(music->command("Play"));
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0].rfind(says, 0), 0u) << messages_[0];
    }
}

std::size_t threadsOfThisProcess()
{
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return std::size_t(std::distance(begin(tasks), end(tasks)));
}

// FluidSynth's SoundFont loader runs in parallel where it is built with
// OpenMP, which would leave a thread per processor behind, spinning first.
TEST_F(FluidSynthMusicDeviceTest, LoadsTheSoundFontWithoutAThreadPerProcessor)
{
    auto music = device(toFile());
    music->setFileName(tune("tune1.mid", 1.0));
    const std::size_t before = threadsOfThisProcess();
    ASSERT_TRUE(music->command("Open")) << ::testing::PrintToString(messages_);
    ASSERT_TRUE(music->command("Play"));
    // The tune's synthesizer has loaded the SoundFont before its first
    // period is written.
    const double played = recordedSeconds(wavPath());
    const auto start = Clock::now();
    while (recordedSeconds(wavPath()) < played + 0.3 && since(start) < 20.0)
        std::this_thread::sleep_for(10ms);
    ASSERT_GE(recordedSeconds(wavPath()), played + 0.3);
    // The output's own thread, and at most one more.
    EXPECT_LE(threadsOfThisProcess(), before + 2);
    music->shutdown();
}

// The frames of the tune in a recording: from the first period that
// sounds (a tune starts at a period's start) for `seconds`.
std::vector<std::int16_t> tuneIn(const Wav& wav, double seconds)
{
    constexpr std::size_t kPeriod = 4096 * 2;
    std::size_t at = 0;
    while (at + kPeriod <= wav.samples.size() &&
           std::all_of(wav.samples.begin() + std::ptrdiff_t(at), wav.samples.begin() + std::ptrdiff_t(at + kPeriod),
                       [](std::int16_t s) { return s == 0; }))
        at += kPeriod;
    const std::size_t end = std::min(wav.samples.size(), at + std::size_t(seconds * wav.rate) * 2);
    return {wav.samples.begin() + std::ptrdiff_t(at), wav.samples.begin() + std::ptrdiff_t(end)};
}

bool keptASound(const std::string& folder)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".sound")
            return true;
    return false;
}

// A later show: the kept sound plays without the SoundFont being loaded, so
// a SoundFont that no longer loads (though it looks the same to the key)
// goes unnoticed until a tune must be synthesized. That tune plays nothing,
// and from then on "Open" fails and says why, once.
TEST_F(FluidSynthMusicDeviceTest, AKeptTuneNeedsNoSoundFontAndOneThatMustBeSynthesizedDoes)
{
    const std::string font = dir_.file("font.sf2");
    std::filesystem::copy_file(soundFont_, font);
    const std::string cache = dir_.file("cache");
    const std::string kept = tune("tune1.mid", 1.0);
    {
        auto first = device({font, "", dir_.file("first.wav"), cache});
        first->setFileName(kept);
        ASSERT_TRUE(first->command("Open")) << ::testing::PrintToString(messages_);
        ASSERT_TRUE(first->command("Play"));
        playOut(*first, Clock::now(), 20.0);
        first->command("Close");
        const auto closed = Clock::now();
        while (!keptASound(cache) && since(closed) < 20.0)
            std::this_thread::sleep_for(10ms);
        ASSERT_TRUE(keptASound(cache));
        first->shutdown();
    }

    // Spoiled past its first bytes, with its size, place and time as they were.
    struct stat info {};
    ASSERT_EQ(::stat(font.c_str(), &info), 0);
    {
        std::fstream spoil(font, std::ios::binary | std::ios::in | std::ios::out);
        spoil.seekp(12);
        const std::vector<char> zeros(std::size_t(info.st_size) - 12, 0);
        spoil.write(zeros.data(), std::streamsize(zeros.size()));
    }
    const timespec times[2] = {info.st_atim, info.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, font.c_str(), times, 0), 0);

    auto later = device({font, "", wavPath(), cache});
    later->setFileName(kept);
    ASSERT_TRUE(later->command("Open")) << ::testing::PrintToString(messages_);
    ASSERT_TRUE(later->command("Play"));
    playOut(*later, Clock::now(), 20.0);
    EXPECT_EQ(later->mode(), kOpenNotPlaying);
    later->command("Close");
    EXPECT_TRUE(messages_.empty()) << ::testing::PrintToString(messages_);

    later->setFileName(tune("tune2.mid", 1.5));
    ASSERT_TRUE(later->command("Open"));
    ASSERT_TRUE(later->command("Play"));
    EXPECT_LT(playOut(*later, Clock::now(), 20.0), 10.0);
    later->command("Close");
    for (const std::string& file : {kept, dir_.file("tune2.mid")}) {
        later->setFileName(file);
        EXPECT_FALSE(later->command("Open"));
        EXPECT_EQ(later->mode(), MusicDevice::kNotOpen);
    }
    later->shutdown();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].rfind("no General MIDI SoundFont: cannot load " + font, 0), 0u) << messages_[0];

    const auto firstWav = readWav(dir_.file("first.wav"));
    const auto laterWav = readWav(wavPath());
    ASSERT_TRUE(firstWav && laterWav);
    const auto heard = tuneIn(*firstWav, 1.0);
    ASSERT_EQ(heard.size(), 44100u * 2);
    EXPECT_EQ(tuneIn(*laterWav, 1.0), heard);
}

TEST_F(FluidSynthMusicDeviceTest, WritesNothingButItsOwnMessagesToStandardError)
{
    const std::string tuneFile = tune("tune1.mid", 0.5);
    // A SoundFont's header and nothing of what should follow it, which the
    // synthesizer finds out when a tune is first synthesized.
    Bytes hollow{'R', 'I', 'F', 'F', 100, 0, 0, 0, 's', 'f', 'b', 'k'};
    hollow.resize(108, 0);
    struct Case {
        const char* name;
        Device::Settings settings;
        std::string said;  // empty when nothing is said
        bool opens = false;  // into a WAV file
    };
    const std::vector<Case> cases{
        {"tune played", toFile(), "", true},
        {"text for a SoundFont", {write("text.sf2", {'n', 'o', 't', 'e', 's', ' ', 'f', 'o', 'r', ' ', 'm', 'e'}), "", wavPath(), ""},
         "tavorine: no General MIDI SoundFont: cannot load " + dir_.file("text.sf2") + ": not a SoundFont 2 file\n"},
        {"a SoundFont that does not load", {write("hollow.sf2", hollow), "", wavPath(), ""},
         "tavorine: no General MIDI SoundFont: cannot load " + dir_.file("hollow.sf2"), true},
        {"each output tried", {soundFont_, "", "", ""}, "tavorine: no sound output: pulseaudio"},
        {"ALSA", {soundFont_, "alsa", "", ""}, "tavorine: no sound output: alsa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FluidSynthMusicDevice music(c.settings);
        music.setFileName(tuneFile);
        const bool toFile = !c.settings.audioFile.empty();
        testing::internal::CaptureStderr();
        const bool opened = music.command("Open");
        if (opened && toFile) {
            music.command("Play");
            playOut(music, Clock::now(), 20.0);
            music.command("Close");
        }
        music.shutdown();
        const std::string said = testing::internal::GetCapturedStderr();
        // A machine with a sound card opens the outputs that fail here.
        if (c.said.empty() || (opened && !toFile)) {
            EXPECT_EQ(said, "");
        } else {
            EXPECT_EQ(said.rfind(c.said, 0), 0u) << said;
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        }
        if (toFile) {
            EXPECT_EQ(opened, c.opens);
        }
    }
}

TEST_F(FluidSynthMusicDeviceTest, TakesItsSettingsFromTheEnvironment)
{
    ::setenv("TAVORINE_SOUNDFONT", "/x/font.sf2", 1);
    ::setenv("TAVORINE_AUDIO_DRIVER", "alsa", 1);
    ::setenv("TAVORINE_AUDIO_FILE", "/x/out.wav", 1);
    const Device::Settings set = Device::Settings::fromEnvironment();
    ::unsetenv("TAVORINE_SOUNDFONT");
    ::unsetenv("TAVORINE_AUDIO_DRIVER");
    ::unsetenv("TAVORINE_AUDIO_FILE");
    const Device::Settings unset = Device::Settings::fromEnvironment();

    EXPECT_EQ(set.soundFont, "/x/font.sf2");
    EXPECT_EQ(set.audioDriver, "alsa");
    EXPECT_EQ(set.audioFile, "/x/out.wav");
    EXPECT_EQ(unset.soundFont, "");
    EXPECT_EQ(unset.audioDriver, "");
    EXPECT_EQ(unset.audioFile, "");
}

TEST_F(FluidSynthMusicDeviceTest, RefusesCommandsOutOfTurn)
{
    auto music = device(toFile());
    EXPECT_FALSE(music->command("Play"));
    EXPECT_TRUE(music->command("Close"));
    EXPECT_EQ(music->mode(), MusicDevice::kNotOpen);
    music->setFileName(tune("tune1.mid", 1.0));
    EXPECT_FALSE(music->command("Stop"));
    EXPECT_FALSE(music->command("open"));
    EXPECT_EQ(music->mode(), MusicDevice::kNotOpen);
    EXPECT_TRUE(messages_.empty());
}

}  // namespace
}  // namespace tavorine
