/*
 * Writes a tune's rendered sound to a cache file and plays it back from there, turning away a file
 * that fails its checks. Writing runs from create through append for each rendered piece to one
 * finish; the frame count, chunk sums and table build up in memory, and the real header replaces a
 * placeholder last. Reading starts with open, which checks header, size and table before giving
 * out a reader; read then loads and checks one chunk at a time. Both directions share one byte
 * layout and one way of chaining soundChecksum, so they must change together.
 */
#include "music/KeptSound.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "music/FileBytes.h"

namespace tavorine {

namespace {

constexpr unsigned char kMagic[8] = {'T', 'V', 'R', 'S', 'O', 'U', 'N', 'D'};
// parse refuses any other number, so raising it retires the files kept in an older layout.
constexpr std::uint32_t kVersion = 2;
// The checksum is the header's last field: 72 bytes precede it and its own 8 bring the total to
// kHeaderSize, 80.
constexpr std::size_t kChecksumAt = 72;

}  // namespace

std::uint64_t soundChecksum(std::span<const unsigned char> bytes, std::uint64_t from)
{
    // FNV-1a's step, 64 bits, taken a frame (four bytes) at a time, which
    // is a quarter of the work per byte: each step changes the sum one to
    // one, so a changed frame changes the result all the same.
    constexpr std::uint64_t kPrime = 0x100000001b3ULL;
    std::uint64_t sum = from;
    std::size_t at = 0;
    for (; at + 4 <= bytes.size(); at += 4) {
        std::uint32_t word;
        std::memcpy(&word, bytes.data() + at, sizeof word);
        sum = (sum ^ word) * kPrime;
    }
    // Up to three bytes left over are taken singly, so a piece that is not a multiple of four may
    // only come last in a chain.
    for (; at < bytes.size(); ++at)
        sum = (sum ^ bytes[at]) * kPrime;
    return sum;
}

std::optional<KeptSoundHeader> KeptSoundHeader::parse(std::span<const unsigned char> bytes, const Key& key,
                                                      std::uint32_t sampleRate)
{
    if (bytes.size() < kHeaderSize || !std::equal(std::begin(kMagic), std::end(kMagic), bytes.begin()))
        return std::nullopt;
    const unsigned char* b = bytes.data();
    if (readLittleEndian(b + 8, 4) != kVersion || readLittleEndian(b + 12, 4) != sampleRate ||
        readLittleEndian(b + 16, 4) != 2 || readLittleEndian(b + 20, 4) != kChunkFrames)
        return std::nullopt;
    KeptSoundHeader header;
    header.sampleRate = sampleRate;
    header.frames = readLittleEndian(b + 24, 8);
    header.endFrame = readLittleEndian(b + 32, 8);
    std::copy(b + 40, b + 72, header.key.begin());
    header.checksum = readLittleEndian(b + kChecksumAt, 8);
    // The frame limit is enforced before chunks() or fileSize() is used, so neither can overflow
    // or ask for a huge table.
    if (header.key != key || header.frames > kMostFrames || header.endFrame > header.frames)
        return std::nullopt;
    return header;
}

std::array<unsigned char, KeptSoundHeader::kHeaderSize> KeptSoundHeader::bytes() const
{
    std::array<unsigned char, kHeaderSize> b{};
    std::copy(std::begin(kMagic), std::end(kMagic), b.begin());
    putLittleEndian(&b[8], kVersion, 4);
    putLittleEndian(&b[12], sampleRate, 4);
    putLittleEndian(&b[16], 2, 4);
    putLittleEndian(&b[20], kChunkFrames, 4);
    putLittleEndian(&b[24], frames, 8);
    putLittleEndian(&b[32], endFrame, 8);
    std::copy(key.begin(), key.end(), b.begin() + 40);
    putLittleEndian(&b[kChecksumAt], checksum, 8);
    return b;
}

std::uint64_t KeptSoundHeader::checksumWith(std::span<const unsigned char> table) const
{
    const auto b = bytes();
    // Header first, then table, each sum seeding the next. Stopping at byte 72 leaves the checksum
    // field out, so its current value does not matter.
    return soundChecksum(table, soundChecksum(std::span(b).first(kChecksumAt)));
}

std::unique_ptr<KeptSoundReader> KeptSoundReader::open(int folder, const std::string& name,
                                                       const KeptSoundHeader::Key& key, std::uint32_t sampleRate)
{
    // Not blocking and not through a link, as any file from outside.
    const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    struct stat info {};
    unsigned char head[KeptSoundHeader::kHeaderSize];
    std::optional<KeptSoundHeader> header;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
        readAllAt(fd, head, sizeof head, 0))
        header = KeptSoundHeader::parse(head, key, sampleRate);
    // The size must match exactly, which catches a cut-off file before the table is allocated.
    // 100000 frames make 2 chunks: 80 + 400000 + 16 = 400096 bytes.
    if (!header || std::uint64_t(info.st_size) != header->fileSize()) {
        ::close(fd);
        return nullptr;
    }
    std::vector<unsigned char> table(header->chunks() * 8);
    const off_t tableAt = off_t(KeptSoundHeader::kHeaderSize + header->frames * 4);
    if (!readAllAt(fd, table.data(), table.size(), tableAt) || header->checksumWith(table) != header->checksum) {
        ::close(fd);
        return nullptr;
    }
    std::vector<std::uint64_t> sums(header->chunks());
    for (std::size_t i = 0; i < sums.size(); ++i)
        sums[i] = readLittleEndian(&table[i * 8], 8);
    // From here the reader owns the descriptor and closes it; the failures above close it
    // themselves.
    return std::unique_ptr<KeptSoundReader>(new KeptSoundReader(fd, *header, std::move(sums)));
}

KeptSoundReader::KeptSoundReader(int fd, KeptSoundHeader header, std::vector<std::uint64_t> table)
    : fd_(fd), header_(header), table_(std::move(table)), chunk_(std::size_t(KeptSoundHeader::kChunkFrames) * 2)
{
}

KeptSoundReader::~KeptSoundReader() { ::close(fd_); }

bool KeptSoundReader::read(std::int16_t* out, int frames)
{
    while (frames > 0) {
        if (damaged_ || position_ >= header_.frames) {
            // Reaching the end is no failure: the rest is filled with silence and position_ stays
            // at the last frame. Only damage returns false.
            std::fill(out, out + std::size_t(frames) * 2, std::int16_t{0});
            return !damaged_;
        }
        const std::uint64_t chunk = position_ / KeptSoundHeader::kChunkFrames;
        if (chunk != loaded_ && !loadChunk(chunk)) {
            // Damage is permanent. The next turn of the loop silences what is left of this
            // request, while frames already copied from good chunks stay.
            damaged_ = true;
            continue;
        }
        const std::uint64_t inChunk = position_ % KeptSoundHeader::kChunkFrames;
        const std::uint64_t chunkEnd = std::min<std::uint64_t>((chunk + 1) * KeptSoundHeader::kChunkFrames, header_.frames);
        // One turn never crosses a chunk's end. At position 65000 a request for 4096 frames takes
        // 536 from chunk 0, then 3560 from chunk 1.
        const int n = int(std::min<std::uint64_t>(std::uint64_t(frames), chunkEnd - position_));
        std::copy_n(chunk_.data() + inChunk * 2, std::size_t(n) * 2, out);
        out += std::size_t(n) * 2;
        position_ += std::uint64_t(n);
        frames -= n;
    }
    return true;
}

bool KeptSoundReader::loadChunk(std::uint64_t chunk)
{
    const std::uint64_t first = chunk * KeptSoundHeader::kChunkFrames;
    // The last chunk may be short: of 100000 frames, chunk 1 holds 34464, and its sum covers just
    // those.
    const std::uint64_t count = std::min<std::uint64_t>(KeptSoundHeader::kChunkFrames, header_.frames - first);
    const std::size_t bytes = std::size_t(count) * 4;
    auto* data = reinterpret_cast<unsigned char*>(chunk_.data());
    if (!readAllAt(fd_, data, bytes, off_t(KeptSoundHeader::kHeaderSize + first * 4)) ||
        soundChecksum(std::span<const unsigned char>(data, bytes)) != table_[chunk])
        return false;
    // Set only after the sum agrees. A failed load may already have overwritten the buffer, which
    // is why read never uses it again once damaged_ is set.
    loaded_ = chunk;
    return true;
}

std::unique_ptr<KeptSoundWriter> KeptSoundWriter::create(int folder, const std::string& name,
                                                         const KeptSoundHeader::Key& key, std::uint32_t sampleRate)
{
    // The process number keeps two processes from writing the same part file. A leftover of that
    // name is removed first, as O_EXCL would refuse it.
    const std::string partName = name + ".part" + std::to_string(::getpid());
    ::unlinkat(folder, partName.c_str(), 0);
    const int fd = ::openat(folder, partName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return nullptr;
    KeptSoundHeader header;
    header.key = key;
    header.sampleRate = sampleRate;
    const auto placeholder = header.bytes();
    // The writer exists before the first write, so if that fails its destructor closes and removes
    // the part file.
    std::unique_ptr<KeptSoundWriter> writer(new KeptSoundWriter(folder, fd, name, partName, header));
    if (!writeAll(fd, placeholder.data(), placeholder.size()))
        return nullptr;
    return writer;
}

// The folder's descriptor is borrowed, not duplicated, and must stay open until the writer is
// finished or destroyed.
KeptSoundWriter::KeptSoundWriter(int folder, int fd, std::string name, std::string partName, KeptSoundHeader header)
    : folder_(folder), fd_(fd), name_(std::move(name)), partName_(std::move(partName)), header_(header),
      chunkSum_(soundChecksum({}))
{
}

KeptSoundWriter::~KeptSoundWriter() { abandon(); }

void KeptSoundWriter::abandon()
{
    // A negative descriptor marks a writer already finished or given up, so the destructor can
    // call this in every case.
    if (fd_ < 0)
        return;
    ::close(fd_);
    fd_ = -1;
    ::unlinkat(folder_, partName_.c_str(), 0);
}

bool KeptSoundWriter::append(const std::int16_t* frames, int count)
{
    if (fd_ < 0)
        return false;
    if (header_.frames + std::uint64_t(count) > KeptSoundHeader::kMostFrames ||
        !writeAll(fd_, frames, std::size_t(count) * 4)) {
        abandon();
        return false;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(frames);
    while (count > 0) {
        // Fills the current chunk at most. With 65000 frames in it, 4096 more are split into 536
        // that complete it and 3560 that begin the next.
        const int n = int(std::min<std::uint32_t>(std::uint32_t(count), KeptSoundHeader::kChunkFrames - chunkFill_));
        chunkSum_ = soundChecksum(std::span(bytes, std::size_t(n) * 4), chunkSum_);
        bytes += std::size_t(n) * 4;
        count -= n;
        header_.frames += std::uint64_t(n);
        chunkFill_ += std::uint32_t(n);
        if (chunkFill_ == KeptSoundHeader::kChunkFrames) {
            table_.resize(table_.size() + 8);
            putLittleEndian(&table_[table_.size() - 8], chunkSum_, 8);
            // Each chunk's sum starts afresh, because the reader checks chunks independently.
            chunkSum_ = soundChecksum({});
            chunkFill_ = 0;
        }
    }
    return true;
}

bool KeptSoundWriter::finish(std::uint64_t endFrame)
{
    if (fd_ < 0)
        return false;
    // Only a partly filled chunk still needs its entry. When the frames end exactly on a chunk
    // boundary none is added, which agrees with the rounding in chunks().
    if (chunkFill_ > 0) {
        table_.resize(table_.size() + 8);
        putLittleEndian(&table_[table_.size() - 8], chunkSum_, 8);
        chunkFill_ = 0;
    }
    // parse refuses an end beyond the frames, so a later one is pulled back: 1200 with 1000 frames
    // kept becomes 1000.
    header_.endFrame = std::min(endFrame, header_.frames);
    header_.checksum = header_.checksumWith(table_);
    const auto head = header_.bytes();
    // The table lands right after the last frame, where the file offset stands; the header then
    // goes over the placeholder at offset 0.
    const bool written = writeAll(fd_, table_.data(), table_.size()) &&
                         ::pwrite(fd_, head.data(), head.size(), 0) == ssize_t(head.size()) && ::close(fd_) == 0;
    fd_ = -1;
    // Renaming within one folder replaces an older file of that name in a single step, so a reader
    // opening it finds either the old sound or the whole new one.
    if (!written || ::renameat(folder_, partName_.c_str(), folder_, name_.c_str()) != 0) {
        ::unlinkat(folder_, partName_.c_str(), 0);
        return false;
    }
    return true;
}

}  // namespace tavorine
