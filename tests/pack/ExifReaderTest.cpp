/*
 * Checks the date taken and the orientation that are read from whole files in memory. factsOf
 * serves the bytes through a ReadAt function, lets findExifBlock look for the block with it and
 * hands the result to readExifFacts. kWriters runs the same expectations over JPEG, PNG and WebP
 * files that carry the same tags. Damaged input may lose facts, but those still given must keep
 * their form.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <functional>

#include "ExifJpeg.h"
#include "pictures/ExifReader.h"

namespace tavorine {
namespace {

ExifFacts factsOf(std::string_view file)
{
    // Acts like a read at an offset in a file: short near the end, empty past it. Without the
    // comparison, substr would throw for an offset beyond the size. The lambda keeps only a view,
    // so the caller's bytes must outlive the call.
    const ReadAt read = [file](std::uint64_t offset, std::size_t length) {
        return offset >= file.size() ? std::string() : std::string(file.substr(std::size_t(offset), length));
    };
    return readExifFacts(findExifBlock(read));
}

std::optional<std::string> dateOf(std::string_view file) { return factsOf(file).dateTaken; }

QImage smallPicture()
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    return picture;
}

using Writer = std::function<QByteArray(const QImage&, const test::ExifTags&)>;
// A format added here is taken through both the byte-order test and the damage test.
const std::pair<const char*, Writer> kWriters[] = {
    {"JPEG", test::jpegWithExif}, {"PNG", test::pngWithExif}, {"WebP", test::webpWithExif}};

TEST(ExifReader, prefersTheOriginalDateInEitherByteOrderInJpegPngAndWebp)
{
    for (const auto& [format, write] : kWriters) {
        for (const bool bigEndian : {false, true}) {
            test::ExifTags tags;
            tags.bigEndian = bigEndian;
            tags.orientation = 6;
            tags.dateTimeOriginal = "2021:07:04 15:30:00";
            tags.dateTime = "2023:01:01 00:00:00";
            const ExifFacts facts = factsOf(write(smallPicture(), tags).toStdString());
            EXPECT_EQ(facts.dateTaken, "2021:07:04 15:30:00") << format << bigEndian;
            EXPECT_EQ(facts.orientation, 6) << format << bigEndian;
            // Dropping the original date also drops the EXIF directory, so the date must now come
            // from the first one. The orientation changes as well, to show that it is read afresh
            // from the new file.
            tags.dateTimeOriginal.reset();
            tags.orientation = 3;
            EXPECT_EQ(dateOf(write(smallPicture(), tags).toStdString()), "2023:01:01 00:00:00") << format << bigEndian;
            EXPECT_EQ(factsOf(write(smallPicture(), tags).toStdString()).orientation, 3) << format << bigEndian;
        }
    }
}

TEST(ExifReader, nothingWithoutAUsableDate)
{
    const auto dated = [](std::optional<std::string> date) {
        test::ExifTags tags;
        tags.dateTimeOriginal = std::move(date);
        // Keeps one entry in the block when no date is given, so that case is a block without a
        // date and not an empty one.
        tags.orientation = 1;
        return test::jpegWithExif(smallPicture(), tags).toStdString();
    };
    EXPECT_EQ(dateOf(dated(std::nullopt)), std::nullopt);
    EXPECT_EQ(dateOf(dated("0000:00:00 00:00:00")), std::nullopt);  // a camera without a clock
    EXPECT_EQ(dateOf(dated("                   ")), std::nullopt);
    EXPECT_EQ(dateOf(dated("2021-07-04 15:30:00")), std::nullopt);
    EXPECT_EQ(dateOf(""), std::nullopt);
    // A PNG signature with no chunk after it, so the search meets the end of the data at once.
    EXPECT_EQ(dateOf("\x89PNG\r\n\x1a\n"), std::nullopt);
    test::ExifTags turned;
    turned.orientation = 9;  // no orientation EXIF knows
    EXPECT_EQ(factsOf(test::pngWithExif(smallPicture(), turned).toStdString()).orientation, std::nullopt);
}

// Every cut of a file, and every byte of its EXIF block changed, gives
// the facts or nothing, and never reads past the bytes (ASan watches).
TEST(ExifReader, damagedFilesGiveTheFactsOrNothing)
{
    test::ExifTags tags;
    tags.dateTimeOriginal = "2020:02:29 12:00:00";
    tags.orientation = 3;
    for (const auto& [format, write] : kWriters) {
        const std::string whole = write(smallPicture(), tags).toStdString();
        for (std::size_t length = 0; length < whole.size(); ++length) {
            const ExifFacts facts = factsOf(std::string_view(whole).substr(0, length));
            EXPECT_TRUE(!facts.dateTaken || *facts.dateTaken == "2020:02:29 12:00:00") << format << length;
        }
        // In the PNG the chunk fills offsets 33 to 120: 8 bytes of length and type, 76 of TIFF and
        // 4 of checksum. The limit of 160 lies beyond that, and min keeps the loop inside shorter
        // files.
        for (std::size_t at = 2; at < std::min<std::size_t>(whole.size(), 160); ++at) {
            for (const char value : {'\x00', '\xFF', '\x7F'}) {
                std::string damaged = whole;
                damaged[at] = value;
                const ExifFacts facts = factsOf(damaged);
                // The changed byte may belong to a value, so the facts need not match those
                // written. They must only keep their form: a date of 19 characters and an
                // orientation from 1 to 8.
                EXPECT_TRUE(!facts.dateTaken || facts.dateTaken->size() == 19) << format << at;
                EXPECT_TRUE(!facts.orientation || (*facts.orientation >= 1 && *facts.orientation <= 8)) << format << at;
            }
        }
    }
}

}  // namespace
}  // namespace tavorine
