#include "pictures/ExifReader.h"

#include <algorithm>
#include <unistd.h>

namespace tavorine {

namespace {

constexpr std::uint16_t kOrientation = 0x0112;
constexpr std::uint16_t kDateTime = 0x0132;
constexpr std::uint16_t kExifPointer = 0x8769;
constexpr std::uint16_t kDateTimeOriginal = 0x9003;
constexpr std::uint16_t kDateTimeDigitized = 0x9004;
constexpr std::uint16_t kAsciiType = 2;
constexpr std::uint16_t kShortType = 3;
constexpr std::size_t kDateLength = 19;  // YYYY:MM:DD HH:MM:SS
// Far past any EXIF block (a JPEG segment holds at most 64 kB).
constexpr std::uint32_t kLargestBlock = 1 << 20;
// A file of more chunks than this is walked no further.
constexpr int kMostSteps = 1 << 16;

// The TIFF structure inside an EXIF block.
class Tiff {
public:
    explicit Tiff(std::string_view bytes) : bytes_(bytes) {}

    bool readHeader(std::uint32_t& firstDirectory)
    {
        if (bytes_.substr(0, 2) == "II")
            littleEndian_ = true;
        else if (bytes_.substr(0, 2) != "MM")
            return false;
        std::uint16_t magic = 0;
        return read16(2, magic) && magic == 42 && read32(4, firstDirectory);
    }

    // The facts found in the directory at offset, and where the EXIF
    // directory is. Dates in the order of preference.
    void readDirectory(std::uint32_t offset, std::optional<std::string> (&dates)[3], std::optional<int>& orientation,
                       std::uint32_t* exifDirectory)
    {
        std::uint16_t count = 0;
        if (!read16(offset, count))
            return;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint64_t entry = std::uint64_t(offset) + 2 + 12 * std::uint64_t(i);
            std::uint16_t tag = 0;
            std::uint16_t type = 0;
            std::uint32_t values = 0;
            if (entry > UINT32_MAX || !read16(std::uint32_t(entry), tag) || !read16(std::uint32_t(entry + 2), type)
                || !read32(std::uint32_t(entry + 4), values))
                return;
            const auto at = std::uint32_t(entry + 8);
            std::uint16_t value = 0;
            if (tag == kExifPointer && exifDirectory)
                read32(at, *exifDirectory);
            else if (tag == kOrientation && type == kShortType && values == 1 && read16(at, value) && value >= 1 && value <= 8)
                orientation = value;
            else if (tag == kDateTimeOriginal)
                dates[0] = date(type, values, at);
            else if (tag == kDateTimeDigitized)
                dates[1] = date(type, values, at);
            else if (tag == kDateTime)
                dates[2] = date(type, values, at);
        }
    }

private:
    std::optional<std::string> date(std::uint16_t type, std::uint32_t values, std::uint32_t at)
    {
        // Twenty characters with the closing NUL never fit in the entry, so
        // the entry holds where they are.
        std::uint32_t offset = 0;
        if (type != kAsciiType || values < kDateLength || !read32(at, offset) || offset > bytes_.size()
            || bytes_.size() - offset < kDateLength)
            return std::nullopt;
        const std::string text(bytes_.substr(offset, kDateLength));
        return isDate(text) ? std::optional(text) : std::nullopt;
    }

    // Cameras without a clock write blanks or zeros.
    static bool isDate(const std::string& text)
    {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char expected = i == 4 || i == 7 ? ':' : i == 10 ? ' ' : i == 13 || i == 16 ? ':' : '0';
            if (expected == '0' ? text[i] < '0' || text[i] > '9' : text[i] != expected)
                return false;
        }
        return text.compare(0, 4, "0000") != 0;
    }

    bool read16(std::uint32_t at, std::uint16_t& value) const
    {
        if (at > bytes_.size() || bytes_.size() - at < 2)
            return false;
        const auto b0 = static_cast<unsigned char>(bytes_[at]);
        const auto b1 = static_cast<unsigned char>(bytes_[at + 1]);
        value = littleEndian_ ? std::uint16_t(b0 | b1 << 8) : std::uint16_t(b0 << 8 | b1);
        return true;
    }

    bool read32(std::uint32_t at, std::uint32_t& value) const
    {
        std::uint16_t first = 0;
        std::uint16_t second = 0;
        if (at > UINT32_MAX - 2 || !read16(at, first) || !read16(at + 2, second))
            return false;
        value = littleEndian_ ? std::uint32_t(second) << 16 | first : std::uint32_t(first) << 16 | second;
        return true;
    }

    std::string_view bytes_;
    bool littleEndian_ = false;
};

// Of up to four bytes.
std::uint32_t bigEndian(std::string_view bytes)
{
    std::uint32_t value = 0;
    for (const char c : bytes.substr(0, 4))
        value = value << 8 | static_cast<unsigned char>(c);
    return value;
}

std::uint32_t littleEndian(std::string_view bytes)
{
    std::uint32_t value = 0;
    for (std::size_t i = std::min<std::size_t>(bytes.size(), 4); i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[i]);
    return value;
}

std::string_view withoutExifMark(std::string_view block)
{
    return block.starts_with(std::string_view("Exif\0\0", 6)) ? block.substr(6) : block;
}

std::string jpegExif(const ReadAt& read)
{
    std::uint64_t at = 2;
    for (int step = 0; step < kMostSteps; ++step) {
        const std::string head = read(at, 4);
        if (head.size() < 4 || static_cast<unsigned char>(head[0]) != 0xFF)
            return {};
        const auto marker = static_cast<unsigned char>(head[1]);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        // The picture data starts, or the file ends: no more metadata.
        if (marker == 0xDA || marker == 0xD9)
            return {};
        const std::uint32_t length = bigEndian(std::string_view(head).substr(2, 2));
        if (length < 2)
            return {};
        if (marker == 0xE1) {
            const std::string segment = read(at + 4, length - 2);
            if (segment.size() == length - 2u && segment.starts_with(std::string_view("Exif\0\0", 6)))
                return segment.substr(6);
        }
        at += 2 + length;
    }
    return {};
}

// How a file of chunks lays them out: each an eight-byte head, naming its
// type and the length of its data.
struct ChunkLayout {
    std::uint64_t first;        // where the first chunk starts
    std::size_t typeAt;         // in the head
    bool lengthBigEndian;       // PNG's is, RIFF's is not
    std::size_t lengthAt;       // in the head
    std::uint64_t trailer;      // bytes after the data (PNG's CRC)
    bool even;                  // RIFF pads its chunks to an even length
    std::string_view exifType;  // the chunk holding the EXIF block
    std::string_view lastType;  // the chunk after which none is read; empty when none is
};

constexpr ChunkLayout kPng{8, 4, true, 0, 4, false, "eXIf", "IEND"};
constexpr ChunkLayout kWebp{12, 0, false, 4, 0, true, "EXIF", ""};

std::string chunkExif(const ReadAt& read, const ChunkLayout& layout)
{
    std::uint64_t at = layout.first;
    for (int step = 0; step < kMostSteps; ++step) {
        const std::string head = read(at, 8);
        if (head.size() < 8)
            return {};
        const std::string_view field = std::string_view(head).substr(layout.lengthAt, 4);
        const std::uint32_t length = layout.lengthBigEndian ? bigEndian(field) : littleEndian(field);
        const std::string_view type = std::string_view(head).substr(layout.typeAt, 4);
        if (type == layout.exifType) {
            const std::string block = length <= kLargestBlock ? read(at + 8, length) : std::string();
            return block.size() == length ? std::string(withoutExifMark(block)) : std::string();
        }
        if (type == layout.lastType)
            return {};
        at += 8 + std::uint64_t(length) + layout.trailer + (layout.even ? length & 1 : 0);
    }
    return {};
}

}  // namespace

ReadAt readerOf(int descriptor)
{
    return [descriptor](std::uint64_t offset, std::size_t length) {
        std::string bytes(length, '\0');
        std::size_t got = 0;
        while (got < length) {
            const ssize_t n = ::pread(descriptor, bytes.data() + got, length - got, off_t(offset + got));
            if (n <= 0)
                break;
            got += std::size_t(n);
        }
        bytes.resize(got);
        return bytes;
    };
}

ExifFacts readExifFacts(std::string_view tiffBytes)
{
    ExifFacts facts;
    Tiff tiff(tiffBytes);
    std::uint32_t first = 0;
    if (!tiff.readHeader(first))
        return facts;
    std::optional<std::string> dates[3];
    std::uint32_t exifDirectory = 0;
    tiff.readDirectory(first, dates, facts.orientation, &exifDirectory);
    if (exifDirectory != 0) {
        std::optional<int> ignored;
        tiff.readDirectory(exifDirectory, dates, ignored, nullptr);
    }
    for (auto& date : dates) {
        if (date) {
            facts.dateTaken = std::move(date);
            break;
        }
    }
    return facts;
}

std::string findExifBlock(const ReadAt& read)
{
    const std::string start = read(0, 12);
    if (start.starts_with("\xff\xd8"))
        return jpegExif(read);
    if (start.starts_with("\x89PNG\r\n\x1a\n"))
        return chunkExif(read, kPng);
    if (start.size() == 12 && start.starts_with("RIFF") && start.substr(8) == "WEBP")
        return chunkExif(read, kWebp);
    return {};
}

}  // namespace tavorine
