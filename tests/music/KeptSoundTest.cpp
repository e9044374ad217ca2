/*
 * Writes a generated sound to disk with KeptSoundWriter, then checks what KeptSoundReader gives
 * back from it, whole or spoiled. The fixture owns a scratch folder and a descriptor for it, and
 * both writer and reader take that descriptor plus a bare name. Tests go through keep() first,
 * then in some cases alter the file by its path, then call open() and read(). The samples come
 * from a fixed seed, so a test can make them again to compare.
 */
#include "music/KeptSound.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "fakes/ScratchFolder.h"

namespace tavorine {
namespace {

using Bytes = std::vector<unsigned char>;
using Key = KeptSoundHeader::Key;

constexpr std::uint32_t kRate = 44100;
// Two whole chunks and part of a third.
constexpr int kFrames = 2 * int(KeptSoundHeader::kChunkFrames) + 1234;

// Seeds 1 and 2 give 1, 2, 3... and 2, 3, 4..., so the two keys differ in every byte.
Key key(unsigned char seed)
{
    Key k{};
    for (std::size_t i = 0; i < k.size(); ++i)
        k[i] = static_cast<unsigned char>(seed + i);
    return k;
}

// Two interleaved samples for each frame, the same on every call.
std::vector<std::int16_t> sound()
{
    std::vector<std::int16_t> samples(std::size_t(kFrames) * 2);
    std::uint32_t x = 12345;
    for (auto& sample : samples) {
        // Unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same on every
        // platform. The next line takes the upper half because the low bits of such a generator
        // repeat after short cycles.
        x = x * 1103515245 + 12345;
        sample = static_cast<std::int16_t>(x >> 16);
    }
    return samples;
}

Bytes contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The stream is a temporary, so it is flushed and closed by the time this returns and the file can
// be opened again at once.
void overwrite(const std::string& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()),
                                                                  std::streamsize(bytes.size()));
}

class KeptSoundTest : public testing::Test {
protected:
    // The global `::open` has to be spelled out, since the fixture's own open() hides it.
    void SetUp() override { folder_ = ::open(dir_.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }
    void TearDown() override { ::close(folder_); }

    // Keeps the test sound under `name`, in pieces of a period or so.
    void keep(const std::string& name, std::uint64_t endFrame = 100000)
    {
        auto writer = KeptSoundWriter::create(folder_, name, key(1), kRate);
        ASSERT_TRUE(writer);
        const auto samples = sound();
        // Steps count frames, so the sample offset is twice `at`. The last piece is cut to the
        // frames that remain.
        for (int at = 0; at < kFrames; at += 4096)
            ASSERT_TRUE(writer->append(samples.data() + std::size_t(at) * 2, std::min(4096, kFrames - at)));
        ASSERT_TRUE(writer->finish(endFrame));
    }

    // The defaults match what keep() writes, so a test names a key or rate only to ask for the
    // wrong one.
    std::unique_ptr<KeptSoundReader> open(const std::string& name, const Key& k = key(1), std::uint32_t rate = kRate)
    {
        return KeptSoundReader::open(folder_, name, k, rate);
    }

    fakes::ScratchFolder dir_;
    int folder_ = -1;
};

TEST_F(KeptSoundTest, GivesBackWhatWasKeptThenSilence)
{
    keep("a.sound");
    auto reader = open("a.sound");
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->header().frames, std::uint64_t(kFrames));
    EXPECT_EQ(reader->header().endFrame, 100000u);
    // Read in periods that straddle the chunks' edges.
    std::vector<std::int16_t> played(std::size_t(kFrames + 5000) * 2);
    // Each read goes on from where the last one ended. Reads past the last frame must still
    // succeed, with silence for the 5000 extra frames.
    for (std::size_t at = 0; at < played.size() / 2; at += 3000)
        ASSERT_TRUE(reader->read(played.data() + at * 2, int(std::min<std::size_t>(3000, played.size() / 2 - at))));
    const auto kept = sound();
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), played.begin()));
    EXPECT_TRUE(std::all_of(played.begin() + std::ptrdiff_t(kept.size()), played.end(), [](auto s) { return s == 0; }));
    // Nothing but the sound is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 1);
}

TEST_F(KeptSoundTest, RefusesAnythingButAWholeSoundForItsKey)
{
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> spoil;
        // The qualified name is needed because the member `key` hides the function inside this
        // struct.
        Key key = tavorine::key(1);
        std::uint32_t rate = kRate;
    };
    // The first two cases leave the file whole and change only what is asked for; the others ask
    // with the right key and rate.
    const std::vector<Case> cases{
        {"made for another tune", [](const std::string&) {}, key(2)},
        {"made at another rate", [](const std::string&) {}, key(1), 48000},
        {"cut short", [](const std::string& path) { std::filesystem::resize_file(path, std::filesystem::file_size(path) - 1); }},
        {"a byte too long", [](const std::string& path) { std::ofstream(path, std::ios::binary | std::ios::app).put(0); }},
        {"a header byte changed", [](const std::string& path) {
             Bytes b = contents(path);
             // Flipping a bit changes the byte whatever it held, and the file's length stays
             // right.
             b[30] ^= 1;
             overwrite(path, b);
         }},
        {"a checksum in the table changed", [](const std::string& path) {
             Bytes b = contents(path);
             b[b.size() - 3] ^= 0x40;
             overwrite(path, b);
         }},
        {"empty", [](const std::string& path) { overwrite(path, {}); }},
        {"claims more frames than any sound", [](const std::string& path) {
             Bytes b = contents(path);
             b[31] = 0x7f;
             overwrite(path, b);
         }},
        {"a link to a sound", [](const std::string& path) {
             // The sound stays whole behind the link, so a refusal can't come from its contents.
             std::filesystem::rename(path, path + ".real");
             std::filesystem::create_symlink(path + ".real", path);
         }},
        {"a FIFO", [](const std::string& path) {
             // mkfifo fails if the name is taken. A plain blocking open of a FIFO with no writer
             // would wait forever, so the reader has to refuse it without hanging.
             std::filesystem::remove(path);
             ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
         }},
        {"a folder", [](const std::string& path) {
             std::filesystem::remove(path);
             std::filesystem::create_directory(path);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last case may have left a link, a FIFO or a folder here. remove_all copes with each,
        // and with nothing at all, but removes a link without its target, hence the second call.
        std::filesystem::remove_all(dir_.file("b.sound"));
        std::filesystem::remove_all(dir_.file("b.sound.real"));
        keep("b.sound");
        c.spoil(dir_.file("b.sound"));
        EXPECT_FALSE(open("b.sound", c.key, c.rate));
    }
}

TEST_F(KeptSoundTest, StopsAtADamagedChunk)
{
    // Where the second chunk's frames start in the file.
    constexpr std::size_t second = KeptSoundHeader::kHeaderSize + std::size_t(KeptSoundHeader::kChunkFrames) * 4;
    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
    };
    // Byte 400 of the chunk starts its frame 100, at four bytes a frame. The swaps exchange frames
    // 100 and 101, then the two samples of frame 100, so the same bytes remain and only their
    // order can give the damage away.
    const std::vector<Case> cases{
        {"a bit of a sample", [](Bytes& b) { b[second + 100] ^= 1; }},
        {"two frames in each other's place",
         [](Bytes& b) { std::swap_ranges(b.begin() + second + 400, b.begin() + second + 404, b.begin() + second + 404); }},
        {"a frame's two samples in each other's place",
         [](Bytes& b) { std::swap_ranges(b.begin() + second + 400, b.begin() + second + 402, b.begin() + second + 402); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        keep("c.sound");
        Bytes b = contents(dir_.file("c.sound"));
        const Bytes kept = b;
        c.damage(b);
        // Swapping equal values would change nothing and leave no damage to find.
        ASSERT_NE(b, kept);
        overwrite(dir_.file("c.sound"), b);
        auto reader = open("c.sound");
        // Damage to the frames doesn't stop the file from opening; it shows only once reading
        // reaches the second chunk.
        ASSERT_TRUE(reader);
        std::vector<std::int16_t> played(std::size_t(KeptSoundHeader::kChunkFrames) * 2);
        EXPECT_TRUE(reader->read(played.data(), int(KeptSoundHeader::kChunkFrames)));
        EXPECT_TRUE(std::equal(played.begin(), played.end(), sound().begin()));
        EXPECT_FALSE(reader->read(played.data(), 10));
        // The buffer still held the first chunk, so zeros in these 20 samples (10 frames) show
        // that the failed read wrote silence over them.
        EXPECT_TRUE(std::all_of(played.begin(), played.begin() + 20, [](auto s) { return s == 0; }));
    }
}

TEST_F(KeptSoundTest, AWriterGivenUpLeavesNothing)
{
    {
        auto writer = KeptSoundWriter::create(folder_, "d.sound", key(1), kRate);
        ASSERT_TRUE(writer);
        const auto samples = sound();
        ASSERT_TRUE(writer->append(samples.data(), 4096));
    }
    // The inner scope destroyed the writer without finish(). Counting entries also catches a
    // leftover under some other name.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 0);
    EXPECT_FALSE(open("d.sound"));
}

}  // namespace
}  // namespace tavorine
