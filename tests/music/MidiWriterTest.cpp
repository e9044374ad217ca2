/*
 * Pins down the bytes that MidiWriter produces and the limits it puts on its input. Some tests
 * compare the output with hand-written bytes; others pass it through checkMidiFile, which reads
 * the format, the track count and the playing time back out of it. The third number given to note
 * is a length in ticks, not an end, and the expected times follow from that.
 */
#include "demo/MidiWriter.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "fakes/ScratchFolder.h"
#include "package/MidiFileCheck.h"

namespace tavorine {
namespace {

using Bytes = std::vector<unsigned char>;

// The track length 31 is the sum of the events below, 7 + 3 + 4 + 4 + 4 + 5 + 4 bytes. The tempo
// 600000 is 0x0927c0 in three bytes, and the wait of 200 ticks takes two: 200 = 1 * 128 + 72,
// written as 0x81 0x48.
TEST(MidiWriter, WritesAFormatZeroFileWithRunningStatus)
{
    MidiWriter writer(96);
    writer.tempo(0, 0, 600000);
    writer.programChange(0, 0, 2, 5);
    writer.note(0, 0, 96, 2, 60, 100);
    writer.note(0, 96, 200, 2, 62, 90);

    const Bytes expected{
        'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,
        'M', 'T', 'r', 'k', 0, 0, 0, 31,
        0x00, 0xff, 0x51, 0x03, 0x09, 0x27, 0xc0,  // tempo
        0x00, 0xc2, 0x05,                          // program change
        0x00, 0x92, 60, 100,                       // note on
        0x60, 0x82, 60, 0x40,                      // note off comes before the next note on
        0x00, 0x92, 62, 90,
        0x81, 0x48, 0x82, 62, 0x40,                // 200 ticks later
        0x00, 0xff, 0x2f, 0x00,
    };
    EXPECT_EQ(writer.bytes(), expected);
}

TEST(MidiWriter, KeepsRunningStatusForRepeatedMessages)
{
    MidiWriter writer(480);
    writer.noteOn(0, 0, 0, 60, 100);
    writer.noteOn(0, 0, 0, 64, 100);
    writer.noteOn(0, 10, 0, 67, 100);

    const Bytes file = writer.bytes();
    // Skips the 14 bytes of the header chunk and the 8 that open the track chunk. In what remains,
    // 0x90 stands once: the second and third note-on carry just their delta time, key and
    // velocity.
    const Bytes body(file.begin() + 22, file.end());
    const Bytes expected{0x00, 0x90, 60, 100, 0x00, 64, 100, 0x0a, 67, 100, 0x00, 0xff, 0x2f, 0x00};
    EXPECT_EQ(body, expected);
}

TEST(MidiWriter, SeveralTracksMakeAFormatOneFile)
{
    MidiWriter writer(480);
    const int second = writer.addTrack();
    const int third = writer.addTrack();
    EXPECT_EQ(second, 1);
    EXPECT_EQ(third, 2);
    // A tempo in the first track holds for the others too. At one second a quarter note, the last
    // note ends at tick 480 + 960 = 1440, which is three quarters or 3.0 seconds.
    writer.tempo(0, 0, 1000000);
    writer.note(second, 0, 480, 0, 60, 100);
    writer.note(third, 480, 960, 9, 36, 100);

    const MidiFileInfo info = checkMidiFile(writer.bytes());
    ASSERT_EQ(info.verdict, MidiFileInfo::Verdict::Valid) << info.problem;
    EXPECT_EQ(info.format, 1);
    EXPECT_EQ(info.tracks, 3);
    EXPECT_DOUBLE_EQ(info.seconds, 3.0);
}

TEST(MidiWriter, EndAtLengthensButNeverShortensATrack)
{
    MidiWriter writer(480);
    writer.note(0, 0, 960, 0, 60, 100);
    writer.endAt(0, 480);
    // With no tempo event MIDI assumes half a second a quarter note, so 960 ticks last 1.0 second
    // and 4800 last 5.0. The earlier end at 480 lies inside the note and changes nothing.
    EXPECT_DOUBLE_EQ(checkMidiFile(writer.bytes()).seconds, 1.0);
    writer.endAt(0, 4800);
    EXPECT_DOUBLE_EQ(checkMidiFile(writer.bytes()).seconds, 5.0);
}

TEST(MidiWriter, SavesWhatItWrites)
{
    fakes::ScratchFolder dir;
    MidiWriter writer;
    writer.note(0, 0, 480, 0, 60, 100);
    const std::string path = dir.file("tune1.mid");
    ASSERT_TRUE(writer.save(path));
    std::ifstream in(path, std::ios::binary);
    const Bytes saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(saved, writer.bytes());
    EXPECT_FALSE(writer.save(dir.file("no-such-dir/tune1.mid")));
}

TEST(MidiWriter, RefusesValuesOutOfRange)
{
    // Values just past a limit: a variable-length number of four bytes ends at 0x0fffffff, so a
    // note of one tick that starts there already ends too late.
    const std::vector<std::pair<const char*, std::function<void(MidiWriter&)>>> cases{
        {"channel 16", [](MidiWriter& w) { w.noteOn(0, 0, 16, 60, 100); }},
        {"negative channel", [](MidiWriter& w) { w.programChange(0, 0, -1, 0); }},
        {"key 128", [](MidiWriter& w) { w.noteOff(0, 0, 0, 128); }},
        {"velocity 128", [](MidiWriter& w) { w.noteOn(0, 0, 0, 60, 128); }},
        {"program 128", [](MidiWriter& w) { w.programChange(0, 0, 0, 128); }},
        {"zero tempo", [](MidiWriter& w) { w.tempo(0, 0, 0); }},
        {"tempo over 24 bits", [](MidiWriter& w) { w.tempo(0, 0, 0x1000000); }},
        {"missing track", [](MidiWriter& w) { w.noteOn(1, 0, 0, 60, 100); }},
        {"tick past four-byte numbers", [](MidiWriter& w) { w.noteOn(0, 0x10000000, 0, 60, 100); }},
        {"note ending past four-byte numbers", [](MidiWriter& w) { w.note(0, 0x0fffffff, 1, 0, 60, 100); }},
        {"end past four-byte numbers", [](MidiWriter& w) { w.endAt(0, 0x10000000); }},
    };
    for (const auto& [name, call] : cases) {
        MidiWriter writer;
        EXPECT_THROW(call(writer), std::out_of_range) << name;
    }
    EXPECT_THROW(MidiWriter(0), std::out_of_range);
    // The division has 15 bits; the sixteenth would mark another way of counting time.
    EXPECT_THROW(MidiWriter(0x8000), std::out_of_range);
}

}  // namespace
}  // namespace tavorine
