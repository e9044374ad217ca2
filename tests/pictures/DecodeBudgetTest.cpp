#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "HostilePictures.h"
#include "pictures/JpegCoefficients.h"
#include "pictures/PictureHeader.h"
#include "pictures/PictureLoader.h"

namespace tavorine {
namespace {

using test::PngColour;
using test::Sampling;

const QSize kScreen(1920, 1080);

class DecodeBudgetTest : public ::testing::Test {
protected:
    QString write(const char* name, const QByteArray& bytes)
    {
        const QString path = dir_.filePath(QLatin1String(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) << name;
        return path;
    }

    QTemporaryDir dir_;
};

// Progressive, a JPEG has libjpeg hold the coefficients of the whole
// picture, at its stored size whatever size it is decoded to: some
// gigabytes for what a file of a few hundred bytes claims.
TEST_F(DecodeBudgetTest, aJpegWhoseDecodeWouldPassTheBudgetIsRefusedFromItsHeader)
{
    const struct {
        QSize claimed;
        Sampling sampling;
    } cases[] = {
        {QSize(30000, 30000), Sampling::Full444},
        {QSize(20000, 20000), Sampling::Full444},
        {QSize(30000, 30000), Sampling::Half420},
        {QSize(20000, 20000), Sampling::Half420},
        {QSize(9000, 9000), Sampling::Full444},
    };
    for (const auto& c : cases) {
        const QString path = write("bomb", test::jpegClaiming(c.claimed, true, c.sampling));
        const LoadedPicture loaded = loadPicture(path, kScreen);
        EXPECT_TRUE(loaded.image.isNull()) << c.claimed.width();
        EXPECT_TRUE(loaded.reason.contains(QStringLiteral("more than the 256 MB a picture may take")))
            << c.claimed.width() << ": " << loaded.reason.toStdString();
        EXPECT_EQ(readPictureHeader(path).shown, c.claimed);
    }
}

// In one scan, libjpeg holds a few rows and decodes straight to an eighth.
TEST_F(DecodeBudgetTest, aJpegInOneScanIsDecodedScaledWhateverItClaims)
{
    for (const Sampling sampling : {Sampling::Full444, Sampling::Half420}) {
        const LoadedPicture loaded = loadPicture(write("large", test::jpegClaiming(QSize(30000, 30000), false, sampling)), kScreen);
        EXPECT_EQ(loaded.image.size(), QSize(1078, 1078)) << loaded.reason.toStdString();
    }
}

TEST_F(DecodeBudgetTest, readsWhatLibjpegHoldsForAJpegInSeveralScans)
{
    const struct {
        QByteArray bytes;
        double coefficients;
    } cases[] = {
        {test::jpegClaiming(QSize(30000, 30000), false, Sampling::Full444), 0},
        // 3750 x 3750 blocks of 64 two-byte coefficients for each of three
        // components; at 4:2:0 the two colour ones have a quarter of that.
        {test::jpegClaiming(QSize(30000, 30000), true, Sampling::Full444), 3 * 3750.0 * 3750 * 128},
        {test::jpegClaiming(QSize(30000, 30000), true, Sampling::Half420), (3750.0 * 3750 + 2 * 1875.0 * 1875) * 128},
        // Luma blocks are rounded up to whole units of two by two.
        {test::jpegClaiming(QSize(17, 9), true, Sampling::Half420), (4.0 * 2 + 2 * 2 * 1) * 128},
    };
    for (const auto& c : cases) {
        QByteArray bytes = c.bytes;
        QBuffer buffer(&bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        const JpegCoefficients read = readJpegCoefficients(buffer);
        EXPECT_TRUE(read.problem.isEmpty()) << read.problem.toStdString();
        EXPECT_EQ(read.bytes, c.coefficients);
        EXPECT_EQ(buffer.pos(), 0);
    }
    QByteArray cut = test::jpegClaiming(QSize(16, 16), true, Sampling::Full444).left(100);
    QBuffer buffer(&cut);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    EXPECT_FALSE(readJpegCoefficients(buffer).problem.isEmpty());
}

// Qt's PNG reader holds a 16-bit picture whole at eight bytes a pixel, and
// refuses one of more than its own 128 MB; a palette, grey or interlaced
// one whole too. Any of them is decoded to the size the screen needs.
TEST_F(DecodeBudgetTest, aValidPngOfAnySizeAndDepthIsDecodedScaled)
{
    const QColor blue(0, 0, 255);
    const QColor grey(85, 85, 85);
    const QColor clear(255, 0, 0, 128);
    const struct {
        test::PngRecipe png;
        QSize screen;
        QSize shown;
    } cases[] = {
        {{QSize(6000, 4000), 16, PngColour::Rgba, blue}, kScreen, QSize(1617, 1078)},
        {{QSize(1000, 800), 16, PngColour::Rgb, blue}, QSize(320, 240), QSize(297, 238)},
        {{QSize(1000, 800), 16, PngColour::Grey, grey}, QSize(320, 240), QSize(297, 238)},
        {{QSize(1000, 800), 1, PngColour::Palette, blue}, QSize(320, 240), QSize(297, 238)},
        {{QSize(1000, 800), 2, PngColour::Grey, grey}, QSize(320, 240), QSize(297, 238)},
        {{QSize(1000, 800), 4, PngColour::Palette, blue}, QSize(320, 240), QSize(297, 238)},
        {{QSize(1000, 800), 8, PngColour::GreyAlpha, QColor(85, 85, 85, 128)}, QSize(320, 240), QSize(297, 238)},
        {{QSize(1000, 800), 16, PngColour::GreyAlpha, QColor(85, 85, 85, 128)}, QSize(320, 240), QSize(297, 238)},
        {{QSize(1000, 800), 8, PngColour::Rgba, clear}, QSize(320, 240), QSize(297, 238)},
        {{QSize(1000, 800), 8, PngColour::Rgb, blue, true}, QSize(320, 240), QSize(297, 238)},
        {{QSize(1000, 800), 16, PngColour::Rgba, clear, true}, QSize(320, 240), QSize(297, 238)},
    };
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.png.size.width()) + " at " + std::to_string(c.png.bitDepth) + " bits, type "
                                 + std::to_string(int(c.png.colour)) + (c.png.interlaced ? ", interlaced" : "");
        const QString path = dir_.filePath(QStringLiteral("large.png"));
        ASSERT_TRUE(test::writePng(path, c.png)) << what;
        const LoadedPicture loaded = loadPicture(path, c.screen);
        ASSERT_EQ(loaded.image.size(), c.shown) << what << ": " << loaded.reason.toStdString();
        const QColor expected = c.png.fill;
        const QColor shown = loaded.image.pixelColor(c.shown.width() / 2, c.shown.height() / 2);
        EXPECT_NEAR(shown.alpha(), expected.alpha(), 1) << what;
        EXPECT_NEAR(shown.red(), expected.red(), 2) << what;
        EXPECT_NEAR(shown.green(), expected.green(), 2) << what;
        EXPECT_NEAR(shown.blue(), expected.blue(), 2) << what;
        // One colour through and through: no row or column left out.
        EXPECT_EQ(loaded.image.pixel(0, 0), loaded.image.pixel(c.shown.width() - 1, c.shown.height() - 1)) << what;
    }
}

TEST_F(DecodeBudgetTest, aPngKeepsItsColourSpaceWhetherScaledOrNot)
{
    QImage image(200, 100, QImage::Format_RGBA64);
    image.fill(QColor(10, 200, 30));
    image.setColorSpace(QColorSpace::AdobeRgb);
    const QString path = dir_.filePath(QStringLiteral("adobe.png"));
    ASSERT_TRUE(image.save(path, "png"));
    for (const QSize screen : {QSize(100, 60), kScreen}) {
        const QImage loaded = loadPicture(path, screen).image;
        ASSERT_FALSE(loaded.isNull()) << screen.width();
        EXPECT_EQ(loaded.colorSpace().primaries(), QColorSpace::Primaries::AdobeRgb) << screen.width();
    }
}

// Sizes whose products no 32- or 64-bit integer holds are refused, not
// overflowed into something small.
TEST_F(DecodeBudgetTest, headersClaimingSizesBeyondAnyIntegerAreRefused)
{
    QByteArray pngHeader = QByteArray::fromHex("89504e470d0a1a0a0000000d494844527fffffff7fffffff0806000000");
    pngHeader += QByteArray(4, '\0') + QByteArray::fromHex("0000000049454e44ae426082");
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"PNG", pngHeader},
        {"PPM", "P6\n2000000000 2000000000\n255\n\x01\x02\x03"},
        {"PGM", "P5\n2147483647 2147483647\n65535\n\x01\x02"},
        {"GIF", QByteArray::fromHex("474946383961ffffffff800000ffffff0000002c00000000ffffffff0000020144003b")},
    };
    for (const auto& c : cases) {
        const LoadedPicture loaded = loadPicture(write("huge", c.bytes), kScreen);
        EXPECT_TRUE(loaded.image.isNull()) << c.what;
        EXPECT_FALSE(loaded.reason.isEmpty()) << c.what;
    }
}

}  // namespace
}  // namespace tavorine
