/*
 * Checks shrinking a picture that arrives one row at a time. The helper feeds all rows from top to
 * bottom before it takes the result, and the tests compare averages worked out by hand.
 */
#include <gtest/gtest.h>
#include <vector>

#include "pictures/AreaScaler.h"

namespace tavorine {
namespace {

// Four bytes in this order with no padding, so a row of these can be handed over as plain bytes.
struct Pixel {
    unsigned char r, g, b, a;
};

QImage scaled(const std::vector<std::vector<Pixel>>& rows, QSize to, bool alpha)
{
    // The width comes from the first row, so there must be at least one row and all must be
    // equally long.
    const QSize from(int(rows.front().size()), int(rows.size()));
    AreaScaler scaler(from, to, alpha);
    for (const std::vector<Pixel>& row : rows)
        scaler.addRow(reinterpret_cast<const unsigned char*>(row.data()));
    return scaler.result();
}

TEST(AreaScaler, eachPixelIsTheAverageOfItsArea)
{
    const Pixel black{0, 0, 0, 255};
    const Pixel white{255, 255, 255, 255};
    const Pixel red{200, 0, 0, 255};
    // Five columns into two: three and two of them; three rows into one.
    const QImage image = scaled({{black, black, white, red, red}, {white, black, black, red, red}, {black, white, black, red, red}},
                                QSize(2, 1), false);
    ASSERT_EQ(image.size(), QSize(2, 1));
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    // Three of the nine pixels are white: 3 * 255 / 9 = 85.
    EXPECT_EQ(image.pixel(0, 0), qRgb(85, 85, 85));
    EXPECT_EQ(image.pixel(1, 0), qRgb(200, 0, 0));
}

TEST(AreaScaler, keepsEveryRowAndColumnWhenNotShrinking)
{
    // All values differ, so a swapped row, column or colour channel would show.
    const std::vector<std::vector<Pixel>> rows = {{{1, 2, 3, 255}, {4, 5, 6, 255}}, {{7, 8, 9, 255}, {10, 11, 12, 255}}};
    const QImage image = scaled(rows, QSize(2, 2), false);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            const Pixel& p = rows[std::size_t(y)][std::size_t(x)];
            EXPECT_EQ(image.pixel(x, y), qRgb(p.r, p.g, p.b)) << x << "," << y;
        }
}

// A transparent pixel's colour cannot be seen and must not tint the
// average: colours are weighted by alpha.
TEST(AreaScaler, colourIsWeightedByAlpha)
{
    const QImage image = scaled({{{255, 0, 0, 255}, {0, 255, 0, 0}}}, QSize(1, 1), true);
    ASSERT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
    // Read from the raw row, because pixel() would undo the premultiplication. Red and alpha are
    // each (255 + 0) / 2, rounded up to 128, and the invisible green adds nothing.
    const QRgb premultiplied = reinterpret_cast<const QRgb*>(image.constScanLine(0))[0];
    EXPECT_EQ(premultiplied, qRgba(128, 0, 0, 128)) << std::hex << premultiplied;
}

}  // namespace
}  // namespace tavorine
