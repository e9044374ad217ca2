/*
 * Tests how ShowPictures keeps decoded pictures, without reading files or waiting in real time.
 * CostlyLoader supplies the three functions it is built from: a load, a clock and a file stamp. A
 * test sets the stamps, the picture size and the load time, calls load(), and reads the call
 * counts, where an unchanged count means that a kept result was used. The last test runs
 * fileStamp() itself on real files.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <sys/stat.h>

#include "pictures/ShowPictures.h"

namespace tavorine {
namespace {

using namespace std::chrono_literals;

// A loader that takes as long on the fake clock as it is told and counts its
// calls, over files whose stamps the test sets.
struct CostlyLoader {
    ShowPictures::Clock::time_point now{};
    ShowPictures::Clock::duration takes = 10ms;
    QSize size{64, 48};
    bool fails = false;
    std::map<QString, int> calls;
    std::map<QString, FileStamp> stamps;

    // The functions handed over capture `this`, so the loader must outlive the ShowPictures and
    // stay where it is. The tests declare it first, which destroys it last.
    ShowPictures pictures()
    {
        return ShowPictures(
            [this](const QString& path, QSize) {
                ++calls[path];
                // Moving the clock inside the call is what makes the load seem to take this long.
                now += takes;
                LoadedPicture loaded;
                if (fails)
                    loaded.reason = QStringLiteral("broken");
                else
                    loaded.image = QImage(size, QImage::Format_RGB32);
                return loaded;
            },
            [this] { return now; },
            [this](const QString& path) -> std::optional<FileStamp> {
                // A path that was not touched has no stamp, as a missing file has none.
                const auto found = stamps.find(path);
                if (found == stamps.end())
                    return std::nullopt;
                return found->second;
            });
    }

    // The first touch creates the stamp, and so the file as far as ShowPictures can tell; later
    // ones change its time.
    void touch(const QString& path) { ++stamps[path].modifiedMs; }
};

TEST(ShowPictures, KeepsAPictureUntilItsFileChanges)
{
    CostlyLoader loader;
    loader.touch("a");
    ShowPictures pictures = loader.pictures();
    for (int cycle = 0; cycle < 3; ++cycle)
        EXPECT_EQ(pictures.load(QStringLiteral("a"), QSize(800, 600)).image.size(), QSize(64, 48));
    EXPECT_EQ(loader.calls["a"], 1);

    loader.touch("a");
    pictures.load(QStringLiteral("a"), QSize(800, 600));
    EXPECT_EQ(loader.calls["a"], 2) << "a file changed is decoded again";
    pictures.load(QStringLiteral("a"), QSize(800, 600));
    EXPECT_EQ(loader.calls["a"], 2);

    // Another screen size is another picture.
    pictures.load(QStringLiteral("a"), QSize(1920, 1080));
    EXPECT_EQ(loader.calls["a"], 3);
}

// 16 MB apiece: four fit in the budget, a fifth gives up the one shown
// longest ago.
TEST(ShowPictures, GivesUpThePictureShownLongestAgoToMakeRoom)
{
    CostlyLoader loader;
    loader.size = QSize(2000, 2000);
    // At 4 bytes a pixel, four pictures take 64,000,000 bytes and five take 80,000,000; the budget
    // must lie between them for this test to mean anything.
    static_assert(4 * 2000 * 2000 * 4 <= ShowPictures::kRecentBytes && 5 * 2000 * 2000 * 4 > ShowPictures::kRecentBytes);
    ShowPictures pictures = loader.pictures();
    for (const char* path : {"1", "2", "3", "4"}) {
        loader.touch(path);
        pictures.load(QString::fromLatin1(path), QSize(800, 600));
    }
    // Showing 1 again leaves 2 as the one shown longest ago, so 5 pushes out 2.
    pictures.load(QStringLiteral("1"), QSize(800, 600));
    loader.touch("5");
    pictures.load(QStringLiteral("5"), QSize(800, 600));

    // 2 has to come last: loading it again pushes out another picture, which would spoil the
    // counts of those not yet checked. By then the order is 1, 3, 4, 5, so 1 goes.
    for (const char* path : {"1", "3", "4", "5", "2"})
        pictures.load(QString::fromLatin1(path), QSize(800, 600));
    EXPECT_EQ(loader.calls["2"], 2) << "shown longest ago, given up for the fifth";
    for (const char* path : {"3", "4", "5"})
        EXPECT_EQ(loader.calls[path], 1) << path;
    EXPECT_EQ(loader.calls["1"], 1) << "shown again before the fifth came";
    pictures.load(QStringLiteral("1"), QSize(800, 600));
    EXPECT_EQ(loader.calls["1"], 2) << "shown longest ago when the second came back";
}

TEST(ShowPictures, KeepsNoPictureLargerThanTheBudget)
{
    CostlyLoader loader;
    // 5000 x 4000 at 4 bytes a pixel is 80,000,000 bytes, the amount the test above asserts to be
    // over the budget, so both loads decode.
    loader.size = QSize(5000, 4000);
    loader.touch("a");
    ShowPictures pictures = loader.pictures();
    pictures.load(QStringLiteral("a"), QSize(800, 600));
    pictures.load(QStringLiteral("a"), QSize(800, 600));
    EXPECT_EQ(loader.calls["a"], 2);
}

TEST(ShowPictures, TriesAFailedPictureOnlyOnceWhileItsFileStaysTheSame)
{
    CostlyLoader loader;
    loader.fails = true;
    // Nothing has touched the path, so its stamp is missing in all three cycles, and that counts
    // as unchanged.
    ShowPictures pictures = loader.pictures();
    for (int cycle = 0; cycle < 3; ++cycle)
        EXPECT_EQ(pictures.load(QStringLiteral("missing"), QSize(800, 600)).reason, QStringLiteral("broken"));
    EXPECT_EQ(loader.calls["missing"], 1);

    loader.fails = false;
    loader.touch("missing");
    EXPECT_FALSE(pictures.load(QStringLiteral("missing"), QSize(800, 600)).image.isNull())
        << "a file put there since is tried";
}

// A slow picture stays, whatever the quick ones after it need.
TEST(ShowPictures, KeepsASlowPictureBesideTheRecentOnes)
{
    CostlyLoader loader;
    // Time on the fake clock only; the test does not wait for it.
    loader.takes = 1200ms;
    loader.touch("slow");
    ShowPictures pictures = loader.pictures();
    pictures.load(QStringLiteral("slow"), QSize(800, 600));
    loader.takes = 10ms;
    loader.size = QSize(2000, 2000);
    // Six pictures of 16 MB exceed the budget, and the slow one is older than all of them, so by
    // age alone it would be the first to go.
    for (const char* path : {"1", "2", "3", "4", "5", "6"}) {
        loader.touch(path);
        pictures.load(QString::fromLatin1(path), QSize(800, 600));
    }
    EXPECT_EQ(pictures.load(QStringLiteral("slow"), QSize(800, 600)).image.size(), QSize(64, 48));
    EXPECT_EQ(loader.calls["slow"], 1);
}

TEST(FileStamp, TellsARewrittenFileApartAndRefusesWhatIsNoRegularFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("pic.1");
    EXPECT_FALSE(fileStamp(path)) << "missing";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("one");
    file.close();
    const std::optional<FileStamp> first = fileStamp(path);
    ASSERT_TRUE(first);
    EXPECT_EQ(fileStamp(path), first);

    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Five bytes instead of three: the length changes too, as both writes may fall within the same
    // millisecond.
    file.write("other");
    file.close();
    EXPECT_NE(fileStamp(path), first);

    EXPECT_FALSE(fileStamp(dir.path())) << "a folder";
    const QString fifo = dir.filePath("fifo");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(fileStamp(fifo)) << "a FIFO";
}

}  // namespace
}  // namespace tavorine
