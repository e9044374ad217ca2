#include <gtest/gtest.h>

#include "demo/DemoTunes.h"
#include "package/MidiFileCheck.h"

namespace tavorine {
namespace {

// The bundled show's tunes must play through our own device, and be long
// enough to carry a few pictures but not so long that one tune is all a
// short show ever plays.
TEST(DemoTunesTest, everyDemoTuneIsAValidFileOfHalfAMinuteToAMinuteAndAHalf)
{
    const std::vector<MidiWriter> tunes = demoTunes();
    ASSERT_EQ(tunes.size(), 3u);
    for (std::size_t i = 0; i < tunes.size(); ++i) {
        const std::vector<unsigned char> bytes = tunes[i].bytes();
        const MidiFileInfo info = checkMidiFile(bytes);
        EXPECT_EQ(info.verdict, MidiFileInfo::Verdict::Valid) << "tune " << i + 1 << ": " << info.problem;
        EXPECT_GE(info.seconds, 30.0) << "tune " << i + 1;
        EXPECT_LE(info.seconds, 90.0) << "tune " << i + 1;
    }
}

}  // namespace
}  // namespace tavorine
