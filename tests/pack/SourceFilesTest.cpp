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

TEST_F(SourceFilesTest, foldersGiveTheirFilesInNaturalOrderTunesApart)
{
    for (const char* file : {"in/img10.jpg", "in/img2.jpg", "in/IMG1.JPG", "in/song.MID", "in/b.kar", "in/a.midi",
                             "in/.thumbs.jpg", "in/deeper/img3.jpg", "one.png"})
        add(file);
    const SourceFiles flat = collectSources({scratch.file("in"), scratch.file("one.png"), scratch.file("in/img2.jpg")},
                                            false, "");
    EXPECT_EQ(flat.pictures, paths({"in/IMG1.JPG", "in/img2.jpg", "in/img10.jpg", "one.png"}));
    EXPECT_EQ(flat.tunes, paths({"in/a.midi", "in/b.kar", "in/song.MID"}));
    EXPECT_TRUE(flat.skipped.empty());
    EXPECT_EQ(flat.notes, std::vector<std::string>{"left out the folder " + scratch.file("in/deeper")
                                                   + " (-r takes folders within folders)"});

    const SourceFiles deep = collectSources({scratch.file("in/")}, true, "");
    EXPECT_EQ(deep.pictures, paths({"in/deeper/img3.jpg", "in/IMG1.JPG", "in/img2.jpg", "in/img10.jpg"}));
}

TEST_F(SourceFilesTest, whatCannotBeTakenIsSaidAndTheTargetIsLeftOut)
{
    add("in/a.jpg");
    add("in/show/show.1");
    ASSERT_EQ(::mkfifo(scratch.file("in/pipe.jpg").c_str(), 0600), 0);
    fs::create_directory_symlink(scratch.file("in"), scratch.file("in/loop"));
    const SourceFiles sources = collectSources({scratch.file("in"), scratch.file("nothing.jpg")}, true, scratch.file("in/show"));
    EXPECT_EQ(sources.pictures, paths({"in/a.jpg"}));
    ASSERT_EQ(sources.skipped.size(), 2u);
    EXPECT_EQ(sources.skipped[0].path, scratch.file("in/pipe.jpg"));
    EXPECT_EQ(sources.skipped[0].reason, "is not a regular file");
    EXPECT_EQ(sources.skipped[1].path, scratch.file("nothing.jpg"));
    EXPECT_EQ(sources.notes, std::vector<std::string>{"left out the linked folder " + scratch.file("in/loop")});
}

TEST_F(SourceFilesTest, dateOrderTakesWhenPhotosWereTakenElseTheFileTime)
{
    const QImage picture = test::photo(QSize(16, 16));
    const auto dated = [&](const char* name, const char* date) {
        test::ExifTags tags;
        tags.dateTimeOriginal = date;
        return test::writeJpeg(scratch.file(name), picture, tags);
    };
    std::vector<std::string> pictures = {dated("a.jpg", "2022:05:01 10:00:00"), dated("b.jpg", "2019:01:01 00:00:00"),
                                         dated("c10.jpg", "2020:06:01 12:00:00"), dated("c9.jpg", "2020:06:01 12:00:00"),
                                         add("undated.png")};
    // No EXIF date: the file's own time, here 2021.
    const std::time_t march2021 = 1614556800;
    fs::last_write_time(pictures.back(), fs::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(march2021)));
    orderPictures(pictures, PictureOrder::Date);
    EXPECT_EQ(pictures, paths({"b.jpg", "c9.jpg", "c10.jpg", "undated.png", "a.jpg"}));

    std::vector<std::string> shuffled = pictures;
    orderPictures(shuffled, PictureOrder::Shuffle);
    std::sort(shuffled.begin(), shuffled.end());
    std::vector<std::string> sorted = pictures;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(shuffled, sorted);
}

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
