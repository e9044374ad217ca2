/*
 * Builds small folder trees and checks what collectSources takes, leaves out or reports, how
 * orderPictures sorts the result and how liesWithin compares paths. Files come from the fixture's
 * scratch folder, and expected paths are built from the same folder, so whole paths can be
 * compared. What collectSources returns falls into pictures, tunes, skipped paths with reasons,
 * notes and other files, and the tests look at these lists separately.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <sys/stat.h>

#include "SampleFiles.h"
#include "fakes/ScratchFolder.h"
#include "pack/SourceFiles.h"

namespace tavorine {
namespace {

namespace fs = std::filesystem;

class SourceFilesTest : public ::testing::Test {
protected:
    // The single byte is the content of neither a picture nor a tune, so files made this way can
    // be taken for their names only.
    std::string add(const std::string& relative) { return test::writeBytes(scratch.file(relative), "x"); }
    std::vector<std::string> paths(const std::vector<std::string>& relatives)
    {
        std::vector<std::string> all;
        for (const std::string& relative : relatives)
            all.push_back(scratch.file(relative));
        return all;
    }

    fakes::ScratchFolder scratch;
};

std::vector<std::string> pathsOf(const std::vector<PictureSource>& pictures)
{
    std::vector<std::string> all;
    for (const PictureSource& picture : pictures)
        all.push_back(picture.path);
    return all;
}

TEST_F(SourceFilesTest, foldersGiveTheirFilesInNaturalOrderTunesApart)
{
    for (const char* file : {"in/img10.jpg", "in/img2.jpg", "in/IMG1.JPG", "in/song.MID", "in/b.kar", "in/a.midi",
                             "in/.thumbs.jpg", "in/deeper/img3.jpg", "one.png"})
        add(file);
    // in/img2.jpg is named twice, through its folder and by itself, but must come out once. The
    // order of the arguments holds as well: one.png follows the files of the folder given before
    // it.
    const SourceFiles flat = collectSources({scratch.file("in"), scratch.file("one.png"), scratch.file("in/img2.jpg")},
                                            false, "");
    // Numbers compare by value, so 2 comes before 10, and case does not matter, so IMG1 comes
    // before img2. The hidden .thumbs.jpg is missing without any mention in skipped or notes.
    EXPECT_EQ(pathsOf(flat.pictures), paths({"in/IMG1.JPG", "in/img2.jpg", "in/img10.jpg", "one.png"}));
    EXPECT_EQ(flat.tunes, paths({"in/a.midi", "in/b.kar", "in/song.MID"}));
    EXPECT_TRUE(flat.skipped.empty());
    EXPECT_EQ(flat.notes, std::vector<std::string>{"left out the folder " + scratch.file("in/deeper")
                                                   + " (-r takes folders within folders)"});

    // The trailing slash must not leave a double slash in the paths. The folder deeper sorts among
    // the file names, before IMG1.
    const SourceFiles deep = collectSources({scratch.file("in/")}, true, "");
    EXPECT_EQ(pathsOf(deep.pictures), paths({"in/deeper/img3.jpg", "in/IMG1.JPG", "in/img2.jpg", "in/img10.jpg"}));
}

TEST_F(SourceFilesTest, whatCannotBeTakenIsSaidAndTheTargetIsLeftOut)
{
    add("in/a.jpg");
    add("in/show/show.1");
    // A pipe with a picture's suffix: opening one for reading would wait for a writer, so it has
    // to be refused by its type and not by its content.
    ASSERT_EQ(::mkfifo(scratch.file("in/pipe.jpg").c_str(), 0600), 0);
    // The link points back to the folder that holds it, so following it under -r would go round in
    // circles. It is expected as a note, not as a skipped path.
    fs::create_directory_symlink(scratch.file("in"), scratch.file("in/loop"));
    const SourceFiles sources = collectSources({scratch.file("in"), scratch.file("nothing.jpg")}, true, scratch.file("in/show"));
    EXPECT_EQ(pathsOf(sources.pictures), paths({"in/a.jpg"}));
    ASSERT_EQ(sources.skipped.size(), 2u);
    EXPECT_EQ(sources.skipped[0].path, scratch.file("in/pipe.jpg"));
    EXPECT_EQ(sources.skipped[0].reason, "is not a regular file");
    EXPECT_EQ(sources.skipped[1].path, scratch.file("nothing.jpg"));
    EXPECT_EQ(sources.notes, std::vector<std::string>{"left out the linked folder " + scratch.file("in/loop")});
}

TEST_F(SourceFilesTest, dateOrderTakesWhenPhotosWereTakenElseTheFileTime)
{
    const QImage picture = test::photo(QSize(16, 16));
    // The dated files share one picture, so only name and date tell them apart.
    const auto dated = [&](const char* name, const char* date) {
        test::ExifTags tags;
        tags.dateTimeOriginal = date;
        return test::writeJpeg(scratch.file(name), picture, tags);
    };
    // c10.jpg and c9.jpg carry the same date and are listed in the wrong order, so the expected c9
    // before c10 shows that ties go by natural name order and not by input order.
    std::vector<std::string> files = {dated("a.jpg", "2022:05:01 10:00:00"), dated("b.jpg", "2019:01:01 00:00:00"),
                                         dated("c10.jpg", "2020:06:01 12:00:00"), dated("c9.jpg", "2020:06:01 12:00:00"),
                                         add("undated.png")};
    // No EXIF date: the file's own time, here 2021.
    const std::time_t march2021 = 1614556800;
    // undated.png has to stay last in files for back() to reach it. Its time falls between the
    // photos of June 2020 and May 2022, so it is expected between them.
    fs::last_write_time(files.back(), fs::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(march2021)));
    std::vector<PictureSource> pictures;
    for (const std::string& file : files)
        pictures.push_back({file, ""});
    orderPictures(pictures, PictureOrder::Date);
    EXPECT_EQ(pathsOf(pictures), paths({"b.jpg", "c9.jpg", "c10.jpg", "undated.png", "a.jpg"}));

    std::vector<PictureSource> shuffled = pictures;
    orderPictures(shuffled, PictureOrder::Shuffle);
    // A shuffle may give any order, even the one it began with, so only the set of paths is
    // checked: none lost, none doubled.
    std::vector<std::string> shuffledPaths = pathsOf(shuffled);
    std::sort(shuffledPaths.begin(), shuffledPaths.end());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(shuffledPaths, files);
}

// A phone's or a camera's folder as it comes: only what is a picture or a
// tune by its content, or meant as one by its name, is taken.
TEST_F(SourceFilesTest, sidecarsVideosAndTextAreLeftOutAndSummedUp)
{
    const std::string jpeg = "\xff\xd8\xff\xe0";
    // Lengths are given where the bytes hold zeros, since a plain literal would end at the first
    // one. Literals are split after \x18 and the like because a hex escape would swallow a
    // following f. HEIC, AVIF, MOV and MP4 all have ftyp in the same place, so the brand after it
    // has to decide.
    const struct {
        const char* name;
        std::string bytes;
        const char* taken;  // "picture", "tune" or "" for left out
        // The format expected from the content; it is empty for tunes, for files left out, and for
        // broken.jpg and empty.png, which are taken by name alone.
        const char* format;
    } files[] = {
        {"IMG_1.JPG", jpeg, "picture", "jpeg"},
        {"IMG_1.xmp", "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">", "", ""},
        {"IMG_2.JPG", jpeg, "picture", "jpeg"},
        {"IMG_2.xmp", "<?xpacket begin=", "", ""},
        {"IMG_1.JPG.json", "{\"title\": \"IMG_1.JPG\"}", "", ""},
        {"IMG_3.HEIC", std::string("\0\0\0\x18" "ftypheic\0\0\0\0mif1heic", 24), "picture", "heif"},
        {"IMG_3.AAE", "<?xml version=\"1.0\"?><plist>", "", ""},
        {"IMG_3.MOV", std::string("\0\0\0\x14" "ftypqt  \0\0\0\0qt  ", 20), "", ""},
        {"clip.mp4", std::string("\0\0\0\x18" "ftypmp42\0\0\0\0isommp42", 24), "", ""},
        {"photos.db", "SQLite format 3", "", ""},
        {"noext", "plain text", "", ""},
        {"scan", "\x89PNG\r\n\x1a\n", "picture", "png"},
        {"shot.webp", std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), "picture", "webp"},
        {"photo.avif", std::string("\0\0\0\x1c" "ftypavif\0\0\0\0avifmif1", 24), "picture", "avif"},
        {"broken.jpg", "x", "picture", ""},
        {"empty.png", "", "picture", ""},
        {"song", "MThd\0\0\0\x06", "tune", ""},
        {"cut.mid", "RIFF", "tune", ""},
    };
    std::vector<std::string> pictures;
    std::vector<std::string> formats;
    std::vector<std::string> tunes;
    for (const auto& file : files) {
        test::writeBytes(scratch.file(std::string("phone/") + file.name), file.bytes);
        if (std::string(file.taken) == "picture") {
            pictures.push_back(scratch.file(std::string("phone/") + file.name));
            formats.push_back(file.format);
        } else if (std::string(file.taken) == "tune") {
            tunes.push_back(scratch.file(std::string("phone/") + file.name));
        }
    }
    const SourceFiles sources = collectSources({scratch.file("phone")}, false, "");
    std::vector<PictureSource> expected;
    for (std::size_t i = 0; i < pictures.size(); ++i)
        expected.push_back({pictures[i], formats[i]});
    std::vector<PictureSource> taken = sources.pictures;
    // The table is not in name order, so the expected list is sorted with orderPictures itself;
    // the first test pins that natural order with written-out paths.
    orderPictures(expected, PictureOrder::Name);
    EXPECT_EQ(pathsOf(taken), pathsOf(expected));
    // The bound keeps the loop inside both lists when their sizes differ, a mismatch the path
    // comparison above has already reported.
    for (std::size_t i = 0; i < std::min(taken.size(), expected.size()); ++i)
        EXPECT_EQ(taken[i].format, expected[i].format) << taken[i].path;
    std::sort(tunes.begin(), tunes.end());
    EXPECT_EQ(sources.tunes, tunes);
    EXPECT_TRUE(sources.skipped.empty());
    // Suffixes are counted without regard to case, the most frequent first and equals by alphabet,
    // with files lacking a suffix at the end: 2 + 1 + 1 + 1 + 1 + 1 + 1 = 8.
    EXPECT_EQ(leftOutSummary(sources.others),
              "left out 8 files that are not pictures: 2 .xmp, 1 .aae, 1 .db, 1 .json, 1 .mov, 1 .mp4, 1 without a suffix");
}

// The test makes none of these paths, so the answers have to come without the files existing. A
// folder counts as within itself, .. is resolved before comparing, and holiday2 is not inside
// holiday although the text begins the same.
TEST_F(SourceFilesTest, liesWithinComparesWholeFolderNames)
{
    EXPECT_TRUE(liesWithin(scratch.file("shows/holiday/holiday.1"), scratch.file("shows/holiday")));
    EXPECT_TRUE(liesWithin(scratch.file("shows/holiday/"), scratch.file("shows/holiday")));
    EXPECT_TRUE(liesWithin(scratch.file("shows/other/../holiday/x"), scratch.file("shows/holiday/")));
    EXPECT_FALSE(liesWithin(scratch.file("shows/holiday2/x"), scratch.file("shows/holiday")));
    EXPECT_FALSE(liesWithin(scratch.file("shows"), scratch.file("shows/holiday")));
}

}  // namespace
}  // namespace tavorine
