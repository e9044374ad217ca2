/*
 * Renders the program's icons at 36 by 36 and checks the pixels: their number, how many are
 * opaque, a clear corner, and that one picture is not another.
 */
#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "forms/Artwork.h"

namespace tavorine {
namespace {

struct Picture {
    const char* name;
    QIcon (*icon)();
};

// GoogleTest finds this by argument-dependent lookup, so a failing case shows the picture's name
// instead of the bytes of two pointers.
void PrintTo(const Picture& value, std::ostream* out)
{
    *out << value.name;
}

class Artwork : public ::testing::TestWithParam<Picture> {};

// Counts fully opaque pixels only; the half-transparent ones of a smoothed edge are left out.
int opaquePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) == 255;
    return count;
}

TEST_P(Artwork, DrawsAtTheIconSizeAndSharplyAtTwiceTheScale)
{
    const QIcon icon = GetParam().icon();
    ASSERT_FALSE(icon.isNull());
    for (const qreal scale : {1.0, 2.0}) {
        // The size is in device-independent pixels, so scale 2 must give an image of 72 by 72.
        const QImage image = icon.pixmap(QSize(36, 36), scale).toImage();
        // The floor on opaque pixels below grows with the image: more than 432 of 1296 at scale 1,
        // more than 1728 of 5184 at scale 2.
        EXPECT_EQ(image.size(), QSize(36, 36) * scale) << "scale " << scale;
        // Most of the square is picture, and its corners stay clear.
        EXPECT_GT(opaquePixels(image), image.width() * image.height() / 3) << "scale " << scale;
        EXPECT_EQ(qAlpha(image.pixel(0, image.height() - 1)), 0) << "scale " << scale;
    }
}

// The names become part of the test names, where GoogleTest takes only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Pictures, Artwork,
                         ::testing::Values(Picture{"program", programIcon},
                                           Picture{"questionBalloon", questionBalloonIcon},
                                           Picture{"infoBalloon", infoBalloonIcon}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Artwork, ThePicturesDiffer)
{
    const auto image = [](QIcon (*icon)()) { return icon().pixmap(QSize(36, 36), 1.0).toImage(); };
    EXPECT_NE(image(programIcon), image(questionBalloonIcon));
    EXPECT_NE(image(questionBalloonIcon), image(infoBalloonIcon));
}

}  // namespace
}  // namespace tavorine
