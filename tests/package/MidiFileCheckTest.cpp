/*
 * Feeds hand-built bytes to checkMidiFile and checks the verdict, reason, length and ticks it
 * gives. Files are put together from the inside out: events become the body of a track, chunk adds
 * the id and length, and a header goes in front. header and chunk also accept a length that
 * differs from the real one, which makes files that contradict themselves. One table holds files
 * to be refused, another files whose length must be found, and further tests cover truncation and
 * tick counts.
 */
#include "package/MidiFileCheck.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "demo/MidiWriter.h"

namespace tavorine {
namespace {

using Bytes = std::vector<unsigned char>;
using Verdict = MidiFileInfo::Verdict;

// Takes a by value, so the constants used as building blocks stay unchanged. Bytes is a
// std::vector, so the operator is found only from within this namespace.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Most significant byte first, as MIDI stores its numbers: 480 becomes 00 00 01 e0.
Bytes be32(std::uint32_t v)
{
    return {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 8),
            static_cast<unsigned char>(v)};
}

// length only changes the number written; six bytes of fields follow whatever it says. A caller
// that declares 8 has to append the two extra bytes itself.
Bytes header(unsigned format, unsigned tracks, unsigned division, std::uint32_t length = 6)
{
    return Bytes{'M', 'T', 'h', 'd'} + be32(length) +
           Bytes{static_cast<unsigned char>(format >> 8), static_cast<unsigned char>(format),
                 static_cast<unsigned char>(tracks >> 8), static_cast<unsigned char>(tracks),
                 static_cast<unsigned char>(division >> 8), static_cast<unsigned char>(division)};
}

// declared overrides the length written but not the body. kNote + kEnd is 9 + 4 = 13 bytes, so 14
// runs one past the end of the file and 7 stops inside the note-off.
Bytes chunk(const std::string& id, const Bytes& body, std::optional<std::uint32_t> declared = std::nullopt)
{
    return Bytes(id.begin(), id.end()) + be32(declared.value_or(std::uint32_t(body.size()))) + body;
}

Bytes track(const Bytes& body) { return chunk("MTrk", body); }

// SMPTE division: frames a second as a negative high byte, ticks a frame low.
unsigned smpte(int framesPerSecond, unsigned ticksPerFrame)
{
    // The cast to unsigned char gives the two's complement byte, whose high bit marks SMPTE
    // timing. For 25 frames and 40 ticks that is 0xe7 and 0x28, so 0xe728.
    return unsigned(static_cast<unsigned char>(-framesPerSecond)) << 8 | ticksPerFrame;
}

// Each event starts with its delta time, seven bits a byte, with the high bit set on all but the
// last. In kNote 0x83 0x60 is 3 * 128 + 96 = 480; the end of track here follows at once, after 0
// ticks.
const Bytes kEnd{0x00, 0xff, 0x2f, 0x00};
// Middle C for 480 ticks (0x83 0x60).
const Bytes kNote{0x00, 0x90, 0x3c, 0x64, 0x83, 0x60, 0x80, 0x3c, 0x40};
// Constants in one file are initialized in the order they are written, so this has to stay below
// kNote and kEnd, and kGood below this.
const Bytes kGoodTrack = track(kNote + kEnd);
const Bytes kGood = header(0, 1, 480) + kGoodTrack;

// A file of `count` tracks, each one note.
Bytes tracks(int count)
{
    // Format 1, since a format 0 file holds a single track.
    Bytes file = header(1, unsigned(count), 480);
    for (int i = 0; i < count; ++i)
        file = file + kGoodTrack;
    return file;
}

// Delta times of the longest kind, 2^28 - 1 ticks each, with a running
// status note-off after each but the last.
Bytes longWait(int times)
{
    Bytes wait;
    for (int i = 0; i < times; ++i) {
        // A delta time must be followed by an event, so a note-off separates two waits. The wait
        // ends on a delta time, and the caller has to add the event that completes it.
        if (i > 0)
            wait = wait + Bytes{0x80, 0x3c, 0x00};
        // One wait is 268435455 ticks. Eight make 2147483640, still 7 below the limit of
        // 2147483647 in the table; nine make 2415919095, which is why the case uses longWait(9).
        wait = wait + Bytes{0xff, 0xff, 0xff, 0x7f};
    }
    return wait;
}

// One file to refuse. The name becomes part of the test's name, so it must be unique and hold only
// letters, digits and underscores.
struct BadCase {
    const char* name;
    Bytes bytes;
    Verdict verdict;
    // A fragment to be found in the reason, not all of it, so the wording around it may change.
    const char* problem;
};

class MidiFileCheckBad : public testing::TestWithParam<BadCase> {};

TEST_P(MidiFileCheckBad, IsRefusedWithItsReason)
{
    const BadCase& c = GetParam();
    const MidiFileInfo info = checkMidiFile(c.bytes);
    // The verdict parts three kinds: bytes that are no MIDI file, MIDI files that are damaged, and
    // sound ones the player cannot take.
    EXPECT_EQ(info.verdict, c.verdict);
    EXPECT_NE(info.problem.find(c.problem), std::string::npos) << info.problem;
}

// Most cases spoil a single thing in an otherwise good file, so that the reason can be tied to it.
// RunningStatusAfterMeta works because a meta event cancels running status: the 0x3c after it no
// longer has a status to go with. MetaPastTrackEnd declares 16 bytes of text where two are left in
// the track. SecondTrackBroken puts a good track first, so the number in the reason must count
// tracks from 1. Unplayable files come last; their structure is sound, and 127 tracks, the most
// allowed, is in the table of good files.
INSTANTIATE_TEST_SUITE_P(
    Files, MidiFileCheckBad,
    testing::Values(
        BadCase{"Empty", {}, Verdict::NotMidi, "empty"},
        BadCase{"Text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, Verdict::NotMidi, "no MIDI header"},
        BadCase{"RiffWrapped", Bytes{'R', 'I', 'F', 'F'} + be32(22) + kGood, Verdict::NotMidi, "no MIDI header"},
        BadCase{"HeaderCutOff", Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0}, Verdict::Broken, "header cut off"},
        BadCase{"HeaderLengthNotSix", header(0, 1, 480, 8) + Bytes{0, 0} + kGoodTrack, Verdict::Broken,
                "header of the wrong length"},
        BadCase{"UnknownFormat", header(3, 1, 480) + kGoodTrack, Verdict::Broken, "unknown format 3"},
        BadCase{"NoTracks", header(1, 0, 480), Verdict::Broken, "no tracks"},
        BadCase{"ZeroDivision", header(0, 1, 0) + kGoodTrack, Verdict::Broken, "zero ticks a quarter"},
        BadCase{"UnknownFrameRate", header(0, 1, smpte(23, 40)) + kGoodTrack, Verdict::Broken, "frame rate"},
        BadCase{"ZeroTicksAFrame", header(0, 1, smpte(25, 0)) + kGoodTrack, Verdict::Broken, "zero ticks a frame"},
        BadCase{"MissingTrack", header(1, 2, 480) + kGoodTrack, Verdict::Broken, "ends after 1 of 2 tracks"},
        BadCase{"NoTrackAtAll", header(0, 1, 480), Verdict::Broken, "ends after 0 of 1 tracks"},
        BadCase{"ChunkHeaderCutOff", header(0, 1, 480) + Bytes{'M', 'T', 'r'}, Verdict::Broken, "chunk header cut off"},
        BadCase{"TrackLongerThanFile", header(0, 1, 480) + chunk("MTrk", kNote + kEnd, 0x7fffffff), Verdict::Broken,
                "runs past the end of the file"},
        BadCase{"TrackLengthOneTooMany", header(0, 1, 480) + chunk("MTrk", kNote + kEnd, 14), Verdict::Broken,
                "runs past the end of the file"},
        BadCase{"TrackShorterThanItsEvents", header(0, 1, 480) + chunk("MTrk", kNote + kEnd, 7), Verdict::Broken,
                "track 1: event cut off"},
        BadCase{"TruncatedInsideTrack", header(0, 1, 480) + chunk("MTrk", {0x00, 0x90, 0x3c}), Verdict::Broken,
                "track 1: event cut off"},
        BadCase{"GarbageChunkId", header(0, 1, 480) + chunk(std::string("\x01\x02\x03\x04", 4), {}), Verdict::Broken,
                "garbage"},
        BadCase{"DataByteFirst", header(0, 1, 480) + track(Bytes{0x00, 0x3c, 0x64} + kEnd), Verdict::Broken,
                "data byte where an event should start"},
        BadCase{"RunningStatusAfterMeta",
                header(0, 1, 480) + track(Bytes{0x00, 0x90, 0x3c, 0x64, 0x00, 0xff, 0x01, 0x01, 'x', 0x00, 0x3c, 0x00} + kEnd),
                Verdict::Broken, "data byte where an event should start"},
        BadCase{"StatusInsideChannelMessage", header(0, 1, 480) + track(Bytes{0x00, 0x90, 0x3c, 0x90} + kEnd),
                Verdict::Broken, "status byte inside a channel message"},
        BadCase{"FiveByteDeltaTime", header(0, 1, 480) + track(Bytes{0x81, 0x81, 0x81, 0x81, 0x01} + kEnd),
                Verdict::Broken, "delta time longer than four bytes"},
        BadCase{"DeltaTimeCutOff", header(0, 1, 480) + track(kNote + Bytes{0x81}), Verdict::Broken,
                "delta time cut off"},
        BadCase{"ShortTempo", header(0, 1, 480) + track(Bytes{0x00, 0xff, 0x51, 0x02, 0x07, 0xa1} + kEnd),
                Verdict::Broken, "meta event of the wrong length"},
        BadCase{"EndOfTrackWithData", header(0, 1, 480) + track(Bytes{0x00, 0xff, 0x2f, 0x01, 0x00}), Verdict::Broken,
                "meta event of the wrong length"},
        BadCase{"ZeroTempo", header(0, 1, 480) + track(Bytes{0x00, 0xff, 0x51, 0x03, 0, 0, 0} + kEnd), Verdict::Broken,
                "tempo of zero"},
        BadCase{"MetaPastTrackEnd", header(0, 1, 480) + track(Bytes{0x00, 0xff, 0x01, 0x10, 'a', 'b'}), Verdict::Broken,
                "event cut off"},
        BadCase{"SysexPastTrackEnd", header(0, 1, 480) + track(Bytes{0x00, 0xf0, 0x05, 0x7e, 0xf7}), Verdict::Broken,
                "event cut off"},
        BadCase{"UndefinedStatus", header(0, 1, 480) + track(Bytes{0x00, 0xf4} + kEnd), Verdict::Broken,
                "undefined status byte"},
        BadCase{"SecondTrackBroken", header(1, 2, 480) + kGoodTrack + track(Bytes{0x00, 0xf4} + kEnd), Verdict::Broken,
                "track 2:"},
        // Sound files that FluidSynth's player drops without a word.
        BadCase{"SmpteTiming", header(0, 1, smpte(25, 40)) + kGoodTrack, Verdict::Unplayable, "SMPTE-timed"},
        BadCase{"EscapedSysex", header(0, 1, 480) + track(Bytes{0x00, 0xf7, 0x02, 0xf3, 0x01} + kNote + kEnd),
                Verdict::Unplayable, "escaped system exclusive"},
        BadCase{"128Tracks", tracks(128), Verdict::Unplayable, "at most 127 tracks"},
        BadCase{"129Tracks", tracks(129), Verdict::Unplayable, "at most 127 tracks"},
        BadCase{"TicksPastWhatThePlayerCounts",
                header(0, 1, 480) + track(Bytes{0x00, 0x90, 0x3c, 0x64} + longWait(9) + Bytes{0x80, 0x3c, 0x00} + kEnd),
                Verdict::Unplayable, "at most 2147483647 ticks"}),
    [](const testing::TestParamInfo<BadCase>& info) { return info.param.name; });

TEST(MidiFileCheck, RefusesEveryTruncationOfAGoodFile)
{
    MidiWriter writer;
    const int melody = writer.addTrack();
    writer.tempo(0, 0, 400000);
    writer.programChange(melody, 0, 0, 19);
    // Four notes end to end, starting at ticks 0, 240, 480 and 720.
    for (int i = 0; i < 4; ++i)
        writer.note(melody, std::uint32_t(i) * 240, 240, 0, 60 + i, 90);
    const Bytes whole = writer.bytes();
    // The loop below proves nothing unless the whole file is valid, so a failure ends the test
    // here.
    ASSERT_EQ(checkMidiFile(whole).verdict, Verdict::Valid);
    // Runs from no bytes at all to one byte short. Only Valid is ruled out, since the right
    // refusal depends on the cut: an empty prefix is NotMidi, one that ends inside the header is
    // Broken.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        const Bytes prefix(whole.begin(), whole.begin() + std::ptrdiff_t(size));
        EXPECT_NE(checkMidiFile(prefix).verdict, Verdict::Valid) << "cut to " << size << " bytes";
    }
}

struct GoodCase {
    const char* name;
    Bytes bytes;
    // The length expected. Without a tempo event a quarter note lasts 0.5 s, so the 480 ticks of
    // kGood at 480 ticks a quarter give 0.5.
    double seconds;
    int format;
    int tracks;
    // SMPTE timing does not depend on tempo: 25 frames of 40 ticks make 1000 ticks a second, and
    // Smpte25 waits 0x87 0x68 = 7 * 128 + 104 = 1000 ticks, so 1 s.
    bool smpte;
    bool escape;
};

class MidiFileCheckGood : public testing::TestWithParam<GoodCase> {};

TEST_P(MidiFileCheckGood, IsValidWithItsLength)
{
    const GoodCase& c = GetParam();
    const MidiFileInfo info = checkMidiFile(c.bytes);
    // Timing and events the synthesizer does not take are still read.
    const bool playable = !c.smpte && !c.escape;
    // Files with SMPTE timing or escape events are in this table because their length must be
    // found even though the verdict is Unplayable; such files must also come with a reason.
    ASSERT_EQ(info.verdict, playable ? Verdict::Valid : Verdict::Unplayable) << info.problem;
    EXPECT_EQ(info.problem.empty(), playable);
    // Lengths come from divisions, so they are compared with a tolerance. Smpte29IsDropFrame lasts
    // 2997 ticks at 30000 / 1001 * 100 a second, a hair under 1 s.
    EXPECT_NEAR(info.seconds, c.seconds, 1e-6);
    EXPECT_EQ(info.format, c.format);
    EXPECT_EQ(info.tracks, c.tracks);
    EXPECT_EQ(info.smpteTiming, c.smpte);
    EXPECT_EQ(info.escapeEvents, c.escape);
}

// The tempo is in microseconds a quarter: 0x0f4240 is 1000000.
const Bytes kTempo1s{0x00, 0xff, 0x51, 0x03, 0x0f, 0x42, 0x40};  // a quarter note a second

// TempoChangeHalfway plays 480 ticks at 0.5 s a quarter and 480 at 1 s, so 1.5 s.
// LongestTrackCounts has a second track of 0x87 0x40 = 960 ticks, so 1 s.
// TempoAfterTheEndIsIgnored waits 0x8f 0x00 = 1920 ticks before its tempo event; nothing follows
// it, so all 1920 count at the default tempo and give 2 s. FormatTwo has two tracks of 0.5 s and
// still expects 0.5, the longest and not the sum. NoEndOfTrack and the cases with stray bytes
// after the end show what is tolerated.
INSTANTIATE_TEST_SUITE_P(
    Files, MidiFileCheckGood,
    testing::Values(
        GoodCase{"OneQuarterAtDefaultTempo", kGood, 0.5, 0, 1, false, false},
        GoodCase{"TempoChangeHalfway", header(0, 1, 480) + track(Bytes{0x00, 0x90, 0x3c, 0x64, 0x83, 0x60} +
                                                                  Bytes{0xff, 0x51, 0x03, 0x0f, 0x42, 0x40} +
                                                                  Bytes{0x83, 0x60, 0x80, 0x3c, 0x40} + kEnd),
                 1.5, 0, 1, false, false},
        GoodCase{"TempoTrackGovernsOtherTracks", header(1, 2, 480) + track(kTempo1s + kEnd) + kGoodTrack, 1.0, 1, 2,
                 false, false},
        GoodCase{"LongestTrackCounts",
                 header(1, 2, 480) + kGoodTrack + track(Bytes{0x00, 0x90, 0x40, 0x64, 0x87, 0x40, 0x80, 0x40, 0x00} + kEnd),
                 1.0, 1, 2, false, false},
        GoodCase{"EndOfTrackAfterLastNote", header(0, 1, 480) + track(kNote + Bytes{0x83, 0x60, 0xff, 0x2f, 0x00}), 1.0,
                 0, 1, false, false},
        GoodCase{"TempoAfterTheEndIsIgnored",
                 header(1, 2, 480) + kGoodTrack + track(Bytes{0x8f, 0x00} + Bytes{0xff, 0x51, 0x03, 0x0f, 0x42, 0x40}),
                 0.5 * 1920 / 480, 1, 2, false, false},
        GoodCase{"RunningStatus", header(0, 1, 480) + track(Bytes{0x00, 0x90, 0x3c, 0x64, 0x00, 0x40, 0x64, 0x83, 0x60,
                                                                   0x3c, 0x00, 0x00, 0x40, 0x00} + kEnd),
                 0.5, 0, 1, false, false},
        GoodCase{"NoEndOfTrack", header(0, 1, 480) + track(kNote), 0.5, 0, 1, false, false},
        GoodCase{"BytesAfterEndOfTrackInChunk", header(0, 1, 480) + track(kNote + kEnd + Bytes{0xde, 0xad}), 0.5, 0, 1,
                 false, false},
        GoodCase{"UnknownChunkSkipped", header(0, 1, 480) + chunk("XFIH", {0xff, 0x00, 0x12}) + kGoodTrack, 0.5, 0, 1,
                 false, false},
        GoodCase{"TrailingBytesAfterLastTrack", kGood + Bytes{0x00, 0x00, 0x00}, 0.5, 0, 1, false, false},
        GoodCase{"SysexAndText", header(0, 1, 480) + track(Bytes{0x00, 0xf0, 0x03, 0x7e, 0x09, 0xf7} +
                                                            Bytes{0x00, 0xff, 0x03, 0x04, 'T', 'u', 'n', 'e'} + kNote + kEnd),
                 0.5, 0, 1, false, false},
        GoodCase{"ProgramChangeHasOneDataByte",
                 header(0, 1, 480) + track(Bytes{0x00, 0xc0, 0x13, 0x00, 0xd0, 0x40} + kNote + kEnd), 0.5, 0, 1, false,
                 false},
        GoodCase{"FormatTwo", header(2, 2, 480) + kGoodTrack + kGoodTrack, 0.5, 2, 2, false, false},
        GoodCase{"MostTracksThePlayerTakes", tracks(127), 0.5, 1, 127, false, false},
        GoodCase{"Smpte25", header(0, 1, smpte(25, 40)) + track(Bytes{0x00, 0x90, 0x3c, 0x64, 0x87, 0x68, 0x80, 0x3c,
                                                                       0x40} + kEnd),
                 1.0, 0, 1, true, false},
        GoodCase{"Smpte29IsDropFrame", header(0, 1, smpte(29, 100)) + track(Bytes{0x00, 0x90, 0x3c, 0x64, 0x97, 0x35,
                                                                                 0x80, 0x3c, 0x40} + kEnd),
                 2997.0 / (30000.0 / 1001.0 * 100), 0, 1, true, false},
        GoodCase{"EscapeEvent", header(0, 1, 480) + track(Bytes{0x00, 0xf7, 0x02, 0xf3, 0x01} + kNote + kEnd), 0.5, 0, 1,
                 false, true}),
    [](const testing::TestParamInfo<GoodCase>& info) { return info.param.name; });

// The player's own count of a tune's length, which says when its last
// event has played.
TEST(MidiFileCheck, GivesTheTickOfTheLastEventOfTheLongestTrack)
{
    EXPECT_EQ(checkMidiFile(kGood).ticks, 480u);
    // The second track's note ends at 960 and its end of track comes 0x10 = 16 ticks later, which
    // counts as an event, so 976 and not 960. The first track's 480 is shorter and has no say.
    EXPECT_EQ(checkMidiFile(header(1, 2, 480) + kGoodTrack +
                            track(Bytes{0x00, 0x90, 0x40, 0x64, 0x87, 0x40, 0x80, 0x40, 0x00} + Bytes{0x10, 0xff, 0x2f, 0x00}))
                  .ticks,
              960u + 16u);
    // A note that starts at tick 0 with the end of track right after it leaves the count at 0,
    // though the file has events.
    EXPECT_EQ(checkMidiFile(header(0, 1, 480) + track(Bytes{0x00, 0x90, 0x3c, 0x64} + kEnd)).ticks, 0u);
}

}  // namespace
}  // namespace tavorine
