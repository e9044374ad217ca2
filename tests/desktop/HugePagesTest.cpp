#include <QImage>
#include <QPainter>
#include <cstdint>
#include <gtest/gtest.h>

#include "desktop/HugePages.h"
#include "desktop/ScenePainter.h"
#include "show/Twips.h"

namespace tavorine {
namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;

// Every row can be written and reads back, with Qt's own row length, and the
// pixels outlive the image they were made for in the copies that share them.
TEST(HugePagesTest, anImageInHugePagesIsAnOrdinaryImage)
{
    struct Case {
        QSize size;
        QImage::Format format;
    };
    const Case cases[] = {
        {{1, 1}, QImage::Format_RGB32},                    // too small for a huge page
        {{800, 600}, QImage::Format_ARGB32_Premultiplied},  // a little under one
        {{1921, 1081}, QImage::Format_RGB32},               // several, the last one part full
        {{1437, 1078}, QImage::Format_RGB888},              // rows not a whole number of words
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.width());
        QImage copy;
        {
            QImage image = imageInHugePages(c.size, c.format);
            ASSERT_EQ(image.size(), c.size);
            ASSERT_EQ(image.format(), c.format);
            EXPECT_EQ(image.bytesPerLine(), QImage(c.size, c.format).bytesPerLine());
            for (int y = 0; y < c.size.height(); ++y)
                image.setPixelColor(c.size.width() - 1, y, y % 2 ? Qt::red : Qt::blue);
            copy = image;
        }
        for (int y = 0; y < c.size.height(); ++y)
            ASSERT_EQ(copy.pixelColor(c.size.width() - 1, y), QColor(y % 2 ? Qt::red : Qt::blue)) << y;
    }
}

#if defined(__linux__)
// Memory that does not start on a huge page's boundary cannot fill one.
TEST(HugePagesTest, aLargeImageStartsOnAHugePage)
{
    for (const QSize size : {QSize(800, 600), QSize(1920, 1080), QSize(4000, 3000)}) {
        const QImage image = imageInHugePages(size, QImage::Format_RGB32);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(image.constBits()) % kHugePage, 0u) << size.width();
    }
}
#endif

// The picture is copied into the painter's own memory: black where it was
// transparent, as it was elsewhere.
TEST(HugePagesTest, aPictureWithTransparencyIsPaintedOnBlack)
{
    struct Observer : ElementObserver {
        void elementChanged(const Element&, Property) override {}
    } observer;
    Element picture("pic", observer);
    Element mask("mask", observer);
    ScenePainter painter(picture, mask);
    QImage image(800, 600, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 400; ++x)
            image.setPixelColor(x, y, Qt::green);
    painter.setPicture(image);
    picture.setWidth(800 * kTwipsPerPixel);
    picture.setHeight(600 * kTwipsPerPixel);
    picture.show();

    QImage screen(1000, 700, QImage::Format_RGB32);
    screen.fill(Qt::white);
    QPainter on(&screen);
    painter.paint(on, QRegion(screen.rect()), painter.scene(1), screen.rect(), 1);
    on.end();
    EXPECT_EQ(screen.pixelColor(10, 10), QColor(Qt::green));
    EXPECT_EQ(screen.pixelColor(500, 10), QColor(Qt::black)) << "transparent";
    EXPECT_EQ(screen.pixelColor(900, 10), QColor(Qt::black)) << "beside the picture";
}

}  // namespace
}  // namespace tavorine
