/*
 * Checks the date that exifDateTaken finds in a JPEG's bytes. The files are made in memory by
 * jpegWithExif with chosen tags, so the expected date is known. The original date wins over the
 * plain one, unusable text counts as no date, and damaged bytes may lose the date but must not
 * give one of another length.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "ExifJpeg.h"
#include "pack/ExifDate.h"

namespace tavorine {
namespace {

std::string bytes(const QByteArray& data) { return data.toStdString(); }

QImage smallPicture()
{
    // Small, because the damage test parses the file once for each length it can be cut to.
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    return picture;
}

TEST(ExifDate, prefersTheOriginalDateInEitherByteOrder)
{
    for (const bool bigEndian : {false, true}) {
        test::ExifTags tags;
        tags.bigEndian = bigEndian;
        tags.orientation = 6;
        tags.dateTimeOriginal = "2021:07:04 15:30:00";
        tags.dateTime = "2023:01:01 00:00:00";
        EXPECT_EQ(exifDateTaken(bytes(test::jpegWithExif(smallPicture(), tags))), "2021:07:04 15:30:00") << bigEndian;
        // Without this tag exifTiff leaves out the whole EXIF directory, so the date must come
        // from the first directory.
        tags.dateTimeOriginal.reset();
        EXPECT_EQ(exifDateTaken(bytes(test::jpegWithExif(smallPicture(), tags))), "2023:01:01 00:00:00") << bigEndian;
    }
}

TEST(ExifDate, nothingWithoutAUsableDate)
{
    const auto dated = [](std::optional<std::string> date) {
        test::ExifTags tags;
        tags.dateTimeOriginal = std::move(date);
        tags.orientation = 1;
        return bytes(test::jpegWithExif(smallPicture(), tags));
    };
    EXPECT_EQ(exifDateTaken(dated(std::nullopt)), std::nullopt);
    EXPECT_EQ(exifDateTaken(dated("0000:00:00 00:00:00")), std::nullopt);  // a camera without a clock
    EXPECT_EQ(exifDateTaken(dated("                   ")), std::nullopt);
    // Right in length, but the parts of the date are split by "-" and not by ":".
    EXPECT_EQ(exifDateTaken(dated("2021-07-04 15:30:00")), std::nullopt);
    EXPECT_EQ(exifDateTaken(""), std::nullopt);
    EXPECT_EQ(exifDateTaken("\x89PNG\r\n\x1a\n"), std::nullopt);
}

// Every cut of a file, and every byte of its EXIF segment changed, gives
// the date or nothing, and never reads past the bytes (ASan watches).
TEST(ExifDate, damagedFilesGiveTheDateOrNothing)
{
    test::ExifTags tags;
    tags.dateTimeOriginal = "2020:02:29 12:00:00";
    tags.orientation = 3;
    const std::string whole = bytes(test::jpegWithExif(smallPicture(), tags));
    for (std::size_t length = 0; length < whole.size(); ++length) {
        const auto date = exifDateTaken(std::string_view(whole).substr(0, length));
        EXPECT_TRUE(!date || *date == "2020:02:29 12:00:00") << length;
    }
    // The APP1 segment starts at 2, after the start-of-image marker. Marker and length take 4
    // bytes, "Exif" and its zeros 6 and the TIFF part 76, so the segment ends before 88 and the
    // loop covers all of it.
    for (std::size_t at = 2; at < 120; ++at) {
        for (const char value : {'\x00', '\xFF', '\x7F'}) {
            std::string damaged = whole;
            damaged[at] = value;
            const auto date = exifDateTaken(damaged);
            // The changed byte may be one of the date's own, so only the length is held to here.
            EXPECT_TRUE(!date || date->size() == 19) << at;
        }
    }
}

}  // namespace
}  // namespace tavorine
