#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavorine {

// A tune's sound as rendered at its first play, kept in a file of the sound
// cache, and what tells a whole, undamaged, current one from the rest.
//
// The file: a header of kHeaderSize bytes, the frames (16-bit stereo in the
// machine's byte order: the cache is the machine's own), then a checksum for
// each chunk of kChunkFrames frames. The header
// holds the key the sound was made for (the tune, the SoundFont, the
// synthesis settings), the sample rate, the number of frames, the frame at
// which the tune's last event has played, and a checksum of itself and of
// the chunks' checksums.
struct KeptSoundHeader {
    static constexpr std::size_t kHeaderSize = 80;
    static constexpr std::uint32_t kChunkFrames = 65536;
    // Longer than any sound that is kept (a kept sound is within a budget
    // far below this), so that a header cannot claim a huge file.
    static constexpr std::uint64_t kMostFrames = std::uint64_t(48000) * 60 * 60;

    using Key = std::array<unsigned char, 32>;

    Key key{};
    std::uint32_t sampleRate = 0;
    std::uint64_t frames = 0;
    std::uint64_t endFrame = 0;
    std::uint64_t checksum = 0;

    std::uint64_t chunks() const { return (frames + kChunkFrames - 1) / kChunkFrames; }
    std::uint64_t fileSize() const { return kHeaderSize + frames * 4 + chunks() * 8; }

    // The header of a sound made for `key` at `sampleRate`, or nothing for
    // any other bytes; the checksum is read, not yet checked.
    static std::optional<KeptSoundHeader> parse(std::span<const unsigned char> bytes, const Key& key,
                                                std::uint32_t sampleRate);
    std::array<unsigned char, kHeaderSize> bytes() const;
    // The header's checksum over itself (checksum aside) and the chunks' table.
    std::uint64_t checksumWith(std::span<const unsigned char> table) const;
};

// A checksum that a damaged byte changes; not a defence against a forger,
// who could as well write the sound. Bytes given in pieces of whole frames
// (multiples of four) sum as they would whole.
std::uint64_t soundChecksum(std::span<const unsigned char> bytes, std::uint64_t from = 0xcbf29ce484222325ULL);

// A kept sound opened for playing. Each chunk is checked before any of it
// is played.
class KeptSoundReader {
public:
    // The sound in file `name` of the folder `folder` (an open descriptor),
    // when it is a regular file of ours, whole and made for `key`.
    static std::unique_ptr<KeptSoundReader> open(int folder, const std::string& name, const KeptSoundHeader::Key& key,
                                                 std::uint32_t sampleRate);
    ~KeptSoundReader();

    KeptSoundReader(const KeptSoundReader&) = delete;
    KeptSoundReader& operator=(const KeptSoundReader&) = delete;

    // The next `frames` frames of interleaved stereo, silence past the
    // end; false, with nothing more to play, when a chunk proves damaged.
    bool read(std::int16_t* out, int frames);

    std::uint64_t position() const { return position_; }
    const KeptSoundHeader& header() const { return header_; }

private:
    KeptSoundReader(int fd, KeptSoundHeader header, std::vector<std::uint64_t> table);
    bool loadChunk(std::uint64_t chunk);

    int fd_;
    KeptSoundHeader header_;
    std::vector<std::uint64_t> table_;
    std::vector<std::int16_t> chunk_;
    std::uint64_t loaded_ = ~std::uint64_t(0);
    std::uint64_t position_ = 0;
    bool damaged_ = false;
};

// A sound being kept as it is rendered: written under a name of its own,
// and under its real name only once it is whole. A write that fails (a full
// disk) gives the keeping up; so does deleting the writer unfinished.
class KeptSoundWriter {
public:
    static std::unique_ptr<KeptSoundWriter> create(int folder, const std::string& name, const KeptSoundHeader::Key& key,
                                                   std::uint32_t sampleRate);
    ~KeptSoundWriter();

    KeptSoundWriter(const KeptSoundWriter&) = delete;
    KeptSoundWriter& operator=(const KeptSoundWriter&) = delete;

    // False once the keeping has been given up.
    bool append(const std::int16_t* frames, int count);
    // The sound is whole; `endFrame` is where the tune's last event has played.
    bool finish(std::uint64_t endFrame);

    std::uint64_t frames() const { return header_.frames; }

private:
    KeptSoundWriter(int folder, int fd, std::string name, std::string partName, KeptSoundHeader header);
    void abandon();

    int folder_;
    int fd_;
    std::string name_;
    std::string partName_;
    KeptSoundHeader header_;
    std::vector<unsigned char> table_;
    std::uint64_t chunkSum_;
    std::uint32_t chunkFill_ = 0;
};

}  // namespace tavorine
