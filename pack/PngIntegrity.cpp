/*
 * Walks a PNG's chunks from the signature on and recomputes each checksum, without unpacking or
 * interpreting the data. Both overloads end in one loop, which pulls its bytes through a reader
 * that keeps its own offset, so the reads must follow file order: length and type, data, checksum.
 * The walk stops at the first fault or at IEND, and bytes after IEND are not looked at.
 */
#include "pack/PngIntegrity.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "package/RegularFile.h"

namespace tavorine {

namespace {

constexpr std::size_t kSignature = 8;
constexpr std::size_t kPiece = 1 << 20;

const std::array<std::uint32_t, 256>& crcTable()
{
    // Built on first use. Entry n is the remainder of the byte n, low bit first, so crcOf takes a
    // byte per step instead of eight bits.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> entries {};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int bit = 0; bit < 8; ++bit)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    return table;
}

// Takes and returns the running value without the inversion at either end, so a chunk can be
// folded in pieces: the caller starts from all ones and inverts once at the end.
std::uint32_t crcOf(std::uint32_t crc, std::string_view bytes)
{
    for (const char byte : bytes)
        crc = crcTable()[(crc ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (crc >> 8);
    return crc;
}

std::uint32_t bigEndian(std::string_view bytes)
{
    // The bytes 00 00 01 02 give 258. Without the cast, a byte from 0x80 up could be negative and
    // would overwrite the higher bits.
    std::uint32_t value = 0;
    for (const char c : bytes.substr(0, 4))
        value = value << 8 | static_cast<unsigned char>(c);
    return value;
}

// Reads the file in order, a chunk at a time.
class Chunks {
public:
    explicit Chunks(const ReadAt& read) : read_(read) {}

    // The next length bytes, folded into crc a piece at a time: a length
    // is what the file claims.
    bool fold(std::uint64_t length, std::uint32_t& crc)
    {
        std::string piece;
        while (length > 0) {
            const std::size_t size = std::size_t(std::min<std::uint64_t>(length, kPiece));
            if (!read(size, piece))
                return false;
            crc = crcOf(crc, piece);
            length -= size;
        }
        return true;
    }

    bool read(std::size_t length, std::string& bytes)
    {
        bytes = read_(at_, length);
        // Moves on by the length asked for even when fewer bytes came, so a reader is of no use
        // after a false.
        at_ += length;
        return bytes.size() == length;
    }

private:
    const ReadAt& read_;
    std::uint64_t at_ = 0;
};

}  // namespace

std::string pngDamage(const std::string& path)
{
    std::optional<RegularFile> file = RegularFile::open(path);
    if (!file)
        return {};
    return pngDamage(readerOf(file->descriptor()));
}

std::string pngDamage(const ReadAt& read)
{
    Chunks chunks(read);
    std::string head;
    if (!chunks.read(kSignature, head) || head != std::string_view("\x89PNG\r\n\x1a\n", kSignature))
        return {};
    std::string checksum;
    while (true) {
        if (!chunks.read(8, head))
            return "cut short: the PNG file ends before its last chunk";
        const std::uint32_t length = bigEndian(head);
        // A view into head, which must stay unchanged until the round ends; that is why the
        // checksum is read into a string of its own.
        const std::string_view type = std::string_view(head).substr(4, 4);
        // A PNG checksum covers the type and the data, but not the length.
        std::uint32_t crc = crcOf(0xFFFFFFFFu, type);
        if (!chunks.fold(length, crc) || !chunks.read(4, checksum))
            return "cut short: the PNG file ends within a chunk";
        if (~crc != bigEndian(checksum))
            return "the checksum of the PNG file's " + std::string(type) + " chunk does not match";
        if (type == "IEND")
            return {};
    }
}

}  // namespace tavorine
