/*
 * Walks the segments of a JPEG up to its picture data and takes the date from the first EXIF
 * segment that yields one. Inside such a segment, Tiff first settles the byte order, on which the
 * later numeric reads depend, then collects dates from the first directory and from the EXIF
 * directory it points to. Malformed or cut-off input ends in no date rather than an exception.
 */
#include "pack/ExifDate.h"

#include <cstdint>

namespace tavorine {

namespace {

constexpr std::uint16_t kDateTime = 0x0132;
constexpr std::uint16_t kExifPointer = 0x8769;
constexpr std::uint16_t kDateTimeOriginal = 0x9003;
constexpr std::uint16_t kDateTimeDigitized = 0x9004;
constexpr std::uint16_t kAsciiType = 2;
constexpr std::size_t kDateLength = 19;  // YYYY:MM:DD HH:MM:SS

// The TIFF structure inside an EXIF segment; every read is bounds-checked.
class Tiff {
public:
    explicit Tiff(std::string_view bytes) : bytes_(bytes) {}

    // Must come before readDirectory: it sets littleEndian_, which read16 and read32 use. The 42
    // is read in the byte order just chosen, so a wrong order mark fails here.
    bool readHeader(std::uint32_t& firstDirectory)
    {
        if (bytes_.substr(0, 2) == "II")
            littleEndian_ = true;
        else if (bytes_.substr(0, 2) != "MM")
            return false;
        std::uint16_t magic = 0;
        return read16(2, magic) && magic == 42 && read32(4, firstDirectory);
    }

    // The dates found in the directory at offset, and where the EXIF
    // directory is.
    void readDirectory(std::uint32_t offset, std::optional<std::string> (&dates)[3], std::uint32_t* exifDirectory)
    {
        std::uint16_t count = 0;
        if (!read16(offset, count))
            return;
        // A cut-off directory ends the loop but keeps the dates already found. A repeated tag
        // replaces the earlier result, even with nothing when the later value is no date.
        for (std::uint32_t i = 0; i < count; ++i) {
            // Entries are 12 bytes each after the 2-byte count: with offset 8, entry 0 is at 10
            // and entry 1 at 22. The sum is made in 64 bits so that a large offset cannot wrap to
            // a small one.
            const std::uint64_t entry = std::uint64_t(offset) + 2 + 12 * std::uint64_t(i);
            std::uint16_t tag = 0;
            std::uint16_t type = 0;
            std::uint32_t values = 0;
            if (entry > UINT32_MAX || !read16(std::uint32_t(entry), tag) || !read16(std::uint32_t(entry + 2), type)
                || !read32(std::uint32_t(entry + 4), values))
                return;
            const auto at = std::uint32_t(entry + 8);
            if (tag == kExifPointer && exifDirectory)
                read32(at, *exifDirectory);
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
        // The offset is tested before the subtraction, which would otherwise wrap. In 100 bytes a
        // date at 81 just fits; one at 82 has only 18 bytes left and is refused.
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
            // The pattern character for this position, where '0' stands for any digit. This checks
            // the shape only, not the range of the month or the hour.
            const char expected = i == 4 || i == 7 ? ':' : i == 10 ? ' ' : i == 13 || i == 16 ? ':' : '0';
            if (expected == '0' ? text[i] < '0' || text[i] > '9' : text[i] != expected)
                return false;
        }
        // "0000:00:00 00:00:00" has the right shape, so the year is what rules it out.
        return text.compare(0, 4, "0000") != 0;
    }

    bool read16(std::uint32_t at, std::uint16_t& value) const
    {
        if (at > bytes_.size() || bytes_.size() - at < 2)
            return false;
        const auto b0 = static_cast<unsigned char>(bytes_[at]);
        const auto b1 = static_cast<unsigned char>(bytes_[at + 1]);
        // The bytes 12 34 (hexadecimal) give 0x3412 in little-endian order and 0x1234 in
        // big-endian order.
        value = littleEndian_ ? std::uint16_t(b0 | b1 << 8) : std::uint16_t(b0 << 8 | b1);
        return true;
    }

    bool read32(std::uint32_t at, std::uint32_t& value) const
    {
        std::uint16_t first = 0;
        std::uint16_t second = 0;
        // The first test keeps at + 2 from wrapping round to the start of the data.
        if (at > UINT32_MAX - 2 || !read16(at, first) || !read16(at + 2, second))
            return false;
        // Each half is already in the right byte order, so only the order of the halves is left:
        // 08 00 00 00 in "II" gives first 8, second 0, and so 8.
        value = littleEndian_ ? std::uint32_t(second) << 16 | first : std::uint32_t(first) << 16 | second;
        return true;
    }

    std::string_view bytes_;
    bool littleEndian_ = false;
};

std::optional<std::string> dateInExif(std::string_view tiffBytes)
{
    Tiff tiff(tiffBytes);
    std::uint32_t first = 0;
    if (!tiff.readHeader(first))
        return std::nullopt;
    // In order of preference, whichever directory a date came from: original, digitised, last
    // change.
    std::optional<std::string> dates[3];
    std::uint32_t exifDirectory = 0;
    tiff.readDirectory(first, dates, &exifDirectory);
    // The null pointer keeps a further EXIF pointer in this directory from being followed, so the
    // data cannot send the reader round in a loop.
    if (exifDirectory != 0)
        tiff.readDirectory(exifDirectory, dates, nullptr);
    for (const auto& date : dates) {
        if (date)
            return date;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> exifDateTaken(std::string_view jpeg)
{
    if (jpeg.size() < 2 || static_cast<unsigned char>(jpeg[0]) != 0xFF || static_cast<unsigned char>(jpeg[1]) != 0xD8)
        return std::nullopt;
    std::size_t at = 2;
    // at stands on a segment's 0xFF. Four bytes must be left, for the marker and the length that
    // are read below.
    while (at + 4 <= jpeg.size()) {
        if (static_cast<unsigned char>(jpeg[at]) != 0xFF)
            return std::nullopt;
        const auto marker = static_cast<unsigned char>(jpeg[at + 1]);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        // The picture data starts, or the file ends: no more metadata.
        if (marker == 0xDA || marker == 0xD9)
            return std::nullopt;
        // Big-endian whatever the order inside the EXIF data, and it counts its own two bytes: a
        // length of 16 means 14 bytes of content, with the next segment at at + 18.
        const std::size_t length = std::size_t(static_cast<unsigned char>(jpeg[at + 2])) << 8
                                   | static_cast<unsigned char>(jpeg[at + 3]);
        if (length < 2 || jpeg.size() - (at + 2) < length)
            return std::nullopt;
        const std::string_view segment = jpeg.substr(at + 4, length - 2);
        // The length is given because the literal holds NULs, at which a plain C string would end.
        // A matching segment without a date does not end the search.
        if (marker == 0xE1 && segment.substr(0, 6) == std::string_view("Exif\0\0", 6)) {
            if (auto date = dateInExif(segment.substr(6)))
                return date;
        }
        at += 2 + length;
    }
    return std::nullopt;
}

}  // namespace tavorine
