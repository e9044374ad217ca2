#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "HostilePictures.h"
#include "pictures/PictureLoader.h"

namespace tavorine {
namespace {

const QSize kScreen(1920, 1080);

class PictureLoaderTest : public ::testing::Test {
protected:
    QString write(const QString& name, QSize size, const char* format)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = dir_.filePath(name);
        EXPECT_TRUE(image.save(path, format));
        return path;
    }

    QString writeBytes(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir dir_;
};

TEST_F(PictureLoaderTest, formatIsDecidedFromTheContentNotTheName)
{
    for (const char* format : {"PNG", "JPG", "BMP"}) {
        // Named like a picture of the show, and once with a misleading suffix.
        for (const QString& name : {QStringLiteral("show.1"), QStringLiteral("show.gif")}) {
            const LoadedPicture loaded = loadPicture(write(name, QSize(320, 240), format), kScreen);
            EXPECT_EQ(loaded.image.size(), QSize(320, 240)) << format << " as " << name.toStdString();
        }
    }
}

// Qt's image plugins are loaded one by one as it looks for a reader; the
// common formats are read without loading any plugin but their own. The
// files are written as bytes, since Qt's writers load every plugin, and read
// in a process of their own, which no other test has loaded plugins into.
TEST_F(PictureLoaderTest, commonFormatsAreReadWithoutLoadingTheOtherPlugins)
{
    const QByteArray png = QByteArray::fromHex(
        "89504e470d0a1a0a0000000d49484452000000040000000301030000008e3a3c8500000003504c5445ff000019e209370000"
        "000b4944415408d763600001000006000166f4c96c0000000049454e44ae426082");
    const QByteArray jpeg = QByteArray::fromHex(
        "ffd8ffe000104a46494600010100000100010000ffdb004300100b0c0e0c0a100e0d0e1211101318281a181616183123251d"
        "283a333d3c3933383740485c4e404457453738506d51575f626768673e4d71797064785c656763ffdb004301111212181518"
        "2f1a1a2f63423842636363636363636363636363636363636363636363636363636363636363636363636363636363636363"
        "6363636363636363ffc00011080003000403012200021101031101ffc4001500010100000000000000000000000000000005"
        "ffc40014100100000000000000000000000000000000ffc4001501010100000000000000000000000000000506ffc4001411"
        "0100000000000000000000000000000000ffda000c03010002110311003f008a00b5e3ffd9");
    const QString paths[] = {writeBytes(QStringLiteral("show.1"), png), writeBytes(QStringLiteral("show.2"), jpeg)};
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto readAlone = [&paths] {
        std::string problems;
        for (const QString& path : paths) {
            if (loadPicture(path, kScreen).image.size() != QSize(4, 3))
                problems += "not read: " + path.toStdString() + "\n";
        }
        QFile maps(QStringLiteral("/proc/self/maps"));
        const QByteArray loaded = maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
        if (!loaded.contains("/libqjpeg.so"))
            problems += "the JPEG plugin is not loaded\n";
        for (const char* plugin : {"/libqsvg.so", "/libqgif.so", "/libqico.so"}) {
            if (loaded.contains(plugin))
                problems += std::string("loaded: ") + plugin + "\n";
        }
        std::fputs(problems.c_str(), stderr);
        std::exit(problems.empty() ? 0 : 1);
    };
    EXPECT_EXIT(readAlone(), testing::ExitedWithCode(0), "");
}

TEST_F(PictureLoaderTest, picturesThatFitKeepTheirOwnSize)
{
    for (const QSize size : {QSize(1, 1), QSize(1024, 768), QSize(1918, 1078)})
        EXPECT_EQ(loadPicture(write("p", size, "PNG"), kScreen).image.size(), size);
}

// A picture needs a pixel of black on every side to stand on the screen,
// its top-left corner inside it.
TEST_F(PictureLoaderTest, picturesThatReachTheEdgeAreScaledToFitTwoPixelsInside)
{
    struct Case {
        QSize stored;
        QSize shown;
    };
    const Case cases[] = {
        {QSize(4000, 3000), QSize(1437, 1078)},  // height limits
        {QSize(3836, 1000), QSize(1918, 500)},   // width limits
        {QSize(1921, 100), QSize(1918, 99)},     // one pixel too wide
        {QSize(1920, 1080), QSize(1916, 1078)},  // exactly the screen
        {QSize(1919, 540), QSize(1918, 539)},    // no room for the right-hand pixel
        {QSize(800, 1079), QSize(799, 1078)},    // no room below
        {QSize(500, 3000), QSize(179, 1078)},    // portrait
        {QSize(5000, 4000), QSize(1347, 1078)},  // too large to decode whole first
    };
    for (const Case& c : cases)
        EXPECT_EQ(loadPicture(write("p", c.stored, "PNG"), kScreen).image.size(), c.shown) << c.stored.width();
}

// Scaled as it is, a picture of one bit a pixel stays one bit a pixel, its
// colours dithered to black and white: pictures are made 32-bit first.
TEST_F(PictureLoaderTest, aOneBitPictureKeepsItsColoursWhenScaled)
{
    const struct {
        const char* format;
        QSize stored;
        QSize screen;
        QSize shown;
    } cases[] = {
        {"png", QSize(1920, 1080), QSize(1920, 1080), QSize(1916, 1078)},
        {"png", QSize(1400, 800), QSize(1366, 768), QSize(1340, 766)},
        {"bmp", QSize(2400, 1350), QSize(1920, 1080), QSize(1916, 1078)},
    };
    const QRgb green = qRgb(0, 255, 0);
    for (const auto& c : cases) {
        const QString path = dir_.filePath(QStringLiteral("mono"));
        ASSERT_TRUE(test::oneBitPicture(c.stored, green).save(path, c.format)) << c.format;
        const QImage shown = loadPicture(path, c.screen).image;
        ASSERT_EQ(shown.size(), c.shown) << c.format << " " << c.stored.width();
        int others = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                others += shown.pixel(x, y) != green;
        EXPECT_EQ(others, 0) << c.format << " " << c.stored.width();
    }
}

TEST_F(PictureLoaderTest, exifOrientationIsApplied)
{
    QImage image(400, 100, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString path = dir_.filePath("rotated");
    QImageWriter writer(path, "jpeg");
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    ASSERT_TRUE(writer.write(image));
    EXPECT_EQ(loadPicture(path, kScreen).image.size(), QSize(100, 400));
}

// A GIF's header gives its first frame, which may be far smaller than the
// canvas it decodes to.
TEST_F(PictureLoaderTest, aGifIsFittedByWhatItDecodesTo)
{
    // A red 64 x 48 frame on a 4000 x 3000 canvas.
    const QByteArray gif = QByteArray::fromHex(
        "474946383961a00fb80bf00000ff000000000021f90400000000002c0000000040003000000239848fa9cbed0fa39cb4da8b"
        "b3debcfb0f86e24896e689a6eacab6ee0bc7f24cd7f68de7facef7fe0f0c0a87c4a2f1884c2a97cca6f3098d260b003b");
    const LoadedPicture loaded = loadPicture(writeBytes("canvas", gif), kScreen);
    ASSERT_FALSE(loaded.image.isNull()) << loaded.reason.toStdString();
    EXPECT_EQ(loaded.image.size(), QSize(1437, 1078));
}

// The reader is handed the file itself: it never goes looking for the name
// with a suffix added, nor waits on a FIFO.
TEST_F(PictureLoaderTest, readsExactlyThePathAndOnlyARegularFile)
{
    write("holiday.1.jpg", QSize(64, 48), "JPG");
    EXPECT_TRUE(loadPicture(dir_.filePath("holiday.1"), kScreen).image.isNull());
    const QString fifo = dir_.filePath("show.2");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const LoadedPicture loaded = loadPicture(fifo, kScreen);
    EXPECT_TRUE(loaded.image.isNull());
    EXPECT_EQ(loaded.reason, QStringLiteral("is not a regular file"));
    EXPECT_TRUE(loadPicture(QStringLiteral("/dev/zero"), kScreen).image.isNull());
}

TEST_F(PictureLoaderTest, unreadableFilesFailWithAReason)
{
    const QString paths[] = {
        writeBytes("empty", {}),
        writeBytes("text", "this is not a picture\n"),
        writeBytes("truncated", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)),
        dir_.filePath("missing"),
        dir_.path(),
    };
    for (const QString& path : paths) {
        const LoadedPicture loaded = loadPicture(path, kScreen);
        EXPECT_TRUE(loaded.image.isNull()) << path.toStdString();
        EXPECT_FALSE(loaded.reason.isEmpty()) << path.toStdString();
    }
}

}  // namespace
}  // namespace tavorine
