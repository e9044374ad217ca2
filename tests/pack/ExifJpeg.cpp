/*
 * Builds EXIF blocks byte by byte and puts them into JPEG, PNG and WebP files encoded by Qt, as
 * test input with known tags. exifTiff works out the offsets first and then writes header,
 * directories and texts in just that order through TiffBytes, which keeps the byte order. The
 * three file writers wrap the same block in their format's own framing and splice it into the
 * encoded picture. Dates must be 19 characters long, because the offsets and counts reckon with 20
 * bytes for each, ending zero included.
 */
#include "ExifJpeg.h"

#include <QBuffer>
#include <QImageWriter>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavorine::test {

namespace {

class TiffBytes {
public:
    explicit TiffBytes(bool bigEndian) : bigEndian_(bigEndian) {}

    void u16(unsigned value)
    {
        // Low byte first; append turns the pair round for big-endian output.
        const char b[2] = {char(value & 0xFF), char(value >> 8 & 0xFF)};
        append(b, 2);
    }

    void u32(unsigned value)
    {
        // The halves need ordering as well as the bytes in them: 8 becomes 00 00 00 08 in
        // big-endian and 08 00 00 00 in little-endian.
        if (bigEndian_) {
            u16(value >> 16);
            u16(value & 0xFFFF);
        } else {
            u16(value & 0xFFFF);
            u16(value >> 16);
        }
    }

    void text(const std::string& value) { bytes_.append(value.data(), qsizetype(value.size())).append('\0'); }
    void raw(const char* value, int size) { bytes_.append(value, size); }
    int size() const { return int(bytes_.size()); }
    const QByteArray& bytes() const { return bytes_; }

private:
    void append(const char* pair, int)
    {
        if (bigEndian_) {
            bytes_.append(pair[1]);
            bytes_.append(pair[0]);
        } else {
            bytes_.append(pair, 2);
        }
    }

    bool bigEndian_;
    QByteArray bytes_;
};

struct Entry {
    unsigned tag;
    unsigned type;
    unsigned count;
    unsigned value;  // the value itself, or where it is
};

// Writes the entry count, 12 bytes for each entry and an offset of 0, which says that no directory
// follows. Entries are written as given, so the caller must pass them in the ascending tag order
// that TIFF asks for.
void directory(TiffBytes& out, const std::vector<Entry>& entries)
{
    out.u16(unsigned(entries.size()));
    for (const Entry& entry : entries) {
        out.u16(entry.tag);
        out.u16(entry.type);
        out.u32(entry.count);
        if (entry.type == 3) {  // a SHORT sits at the start of the value field
            // Written as one 32-bit number, a big-endian orientation of 6 would be 00 00 00 06,
            // and a reader of the first two bytes would see 0.
            out.u16(entry.value);
            out.u16(0);
        } else {
            out.u32(entry.value);
        }
    }
    out.u32(0);
}

}  // namespace

QByteArray exifTiff(const ExifTags& tags)
{
    constexpr unsigned kHeader = 8;
    const auto directorySize = [](std::size_t entries) { return unsigned(2 + 12 * entries + 4); };
    const bool exifDirectory = tags.dateTimeOriginal.has_value();
    const std::size_t firstEntries = std::size_t(tags.orientation.has_value()) + exifDirectory + tags.dateTime.has_value();
    // Offsets count from the start of the TIFF header. With all three tags the first directory
    // takes 2 + 3 * 12 + 4 = 42 bytes, so the EXIF directory is at 50, the original date at 68 and
    // the other date at 88, and the block ends at 108.
    const unsigned exifAt = kHeader + directorySize(firstEntries);
    const unsigned dataAt = exifAt + (exifDirectory ? directorySize(1) : 0);
    const unsigned originalAt = dataAt;
    const unsigned dateTimeAt = dataAt + (exifDirectory ? 20 : 0);

    TiffBytes out(tags.bigEndian);
    out.raw(tags.bigEndian ? "MM" : "II", 2);
    out.u16(42);
    out.u32(kHeader);
    std::vector<Entry> first;
    if (tags.orientation)
        first.push_back({0x0112, 3, 1, unsigned(*tags.orientation)});
    if (tags.dateTime)
        first.push_back({0x0132, 2, 20, dateTimeAt});
    if (exifDirectory)
        first.push_back({0x8769, 4, 1, exifAt});
    directory(out, first);
    if (exifDirectory)
        directory(out, {{0x9003, 2, 20, originalAt}});
    if (tags.dateTimeOriginal)
        out.text(*tags.dateTimeOriginal);
    if (tags.dateTime)
        out.text(*tags.dateTime);
    return out.bytes();
}

namespace {

QByteArray encoded(const QImage& picture, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(95);
    if (!writer.write(picture))
        throw std::runtime_error(std::string("cannot encode a picture as ") + format);
    return bytes;
}

QByteArray bigEndian32(std::uint32_t value)
{
    // Starting from a QByteArray makes + append; between two chars it would add numbers.
    return QByteArray(1, char(value >> 24)) + char(value >> 16 & 0xFF) + char(value >> 8 & 0xFF) + char(value & 0xFF);
}

QByteArray littleEndian32(std::uint32_t value)
{
    return QByteArray(1, char(value & 0xFF)) + char(value >> 8 & 0xFF) + char(value >> 16 & 0xFF) + char(value >> 24);
}

std::uint32_t crc32(const QByteArray& bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        // Through unsigned char, since a negative char would be widened with ones and spoil the
        // upper bits.
        crc ^= static_cast<unsigned char>(c);
        // The mask is all ones when the lowest bit is set and 0 otherwise, so the polynomial is
        // applied only then.
        for (int bit = 0; bit < 8; ++bit)
            crc = crc >> 1 ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

}  // namespace

QByteArray pngWithExif(const QImage& picture, const ExifTags& tags)
{
    const QByteArray png = encoded(picture, "png");
    const QByteArray typeAndData = "eXIf" + exifTiff(tags);
    // The length field counts the data without the 4 type letters, while the checksum covers both.
    const QByteArray chunk = bigEndian32(std::uint32_t(typeAndData.size() - 4)) + typeAndData + bigEndian32(crc32(typeAndData));
    // After the signature (8 bytes) and IHDR (25).
    return png.left(33) + chunk + png.mid(33);
}

QByteArray webpWithExif(const QImage& picture, const ExifTags& tags)
{
    const QByteArray simple = encoded(picture, "webp");
    QByteArray exif = exifTiff(tags);
    // The flag 08 announces the EXIF chunk, and three reserved bytes follow it. Sides are stored
    // less one in 24 bits, so 8 by 8 pixels become 07 00 00 twice, which completes the 10 bytes.
    QByteArray vp8x = "VP8X" + littleEndian32(10) + QByteArray(1, '\x08') + QByteArray(3, '\0');
    for (const int side : {picture.width() - 1, picture.height() - 1})
        vp8x += littleEndian32(std::uint32_t(side)).left(3);
    // mid(12) drops the old RIFF mark, size and WEBP mark and keeps the chunks after them.
    QByteArray body = "WEBP" + vp8x + simple.mid(12) + "EXIF" + littleEndian32(std::uint32_t(exif.size())) + exif;
    // RIFF chunks start at even offsets. The padding byte counts in the file's size but not in the
    // chunk's own.
    if (exif.size() % 2)
        body += '\0';
    return "RIFF" + littleEndian32(std::uint32_t(body.size())) + body;
}

QByteArray jpegWithExif(const QImage& picture, const ExifTags& tags)
{
    const QByteArray jpeg = encoded(picture, "jpeg");
    const QByteArray segment = QByteArray("Exif\0\0", 6) + exifTiff(tags);
    // The length field counts its own two bytes but not the marker: a TIFF part of 76 bytes gives
    // 6 + 76 + 2 = 84.
    const int length = int(segment.size()) + 2;
    QByteArray app1("\xFF\xE1", 2);
    app1.append(char(length >> 8)).append(char(length & 0xFF)).append(segment);
    // Right after the start-of-image marker, as cameras put it.
    return jpeg.left(2) + app1 + jpeg.mid(2);
}

}  // namespace tavorine::test
