/*
 * Places elements, makes test pictures, reads windows back as images and runs two scenarios that
 * stage tests share. Both scenarios change the stage, call pump(), read the screen through the
 * `shown` function they are given, then call showAnew() and read it again. The two images must
 * agree pixel for pixel, so a full repaint serves as the reference for whatever drew the frame.
 * Passing the reader in lets the same scenario run against a backing store or another source of
 * the screen's pixels.
 */
#include "StageChecks.h"

#include <QBackingStore>
#include <QPaintDevice>
#include <functional>
#include <gtest/gtest.h>

namespace tavorine {

// Shows the element last, so that one hidden before appears only with all four values set.
void place(Element& element, double left, double top, double width, double height)
{
    element.setLeft(left);
    element.setTop(top);
    element.setWidth(width);
    element.setHeight(height);
    element.show();
}

QImage savedVariedPicture(const QString& path, int width, int height)
{
    // Red steps by 2 along a row, green by 5 down a column: (0, 0) is (0, 0, 0), (1, 0) is (2, 0,
    // 7) and (0, 1) is (0, 5, 11). Red repeats after 128 columns, but blue is then 128 off. PNG
    // loses nothing, so the returned image can be compared with what is drawn from the file.
    QImage varied(width, height, QImage::Format_RGB32);
    for (int y = 0; y < varied.height(); ++y)
        for (int x = 0; x < varied.width(); ++x)
            varied.setPixel(x, y, qRgb(x * 2 % 256, y * 5 % 256, (x * 7 + y * 11) % 256));
    EXPECT_TRUE(varied.save(path, "PNG"));
    return varied;
}

// The backing store is what the offscreen platform's screen shows. Its own
// grab of a window takes only the window's logical size in device pixels.
namespace {

QImage imageOf(QBackingStore* store)
{
    // The cast below holds only for a store that paints into a QImage; any other store, or none,
    // gives a null image.
    if (!store || store->paintDevice()->devType() != QInternal::Image)
        return {};
    QImage shown = static_cast<const QImage*>(store->paintDevice())->convertToFormat(QImage::Format_RGB32);
    shown.setDevicePixelRatio(1);
    return shown;
}

}  // namespace

QImage onScreen(QWidget& window)
{
    return imageOf(window.backingStore());
}

QImage onScreen(ShowWindow& window)
{
    return imageOf(window.backingStore());
}

std::string firstDifference(const QImage& a, const QImage& b)
{
    // Images of unlike size have no common pixels to walk, so that is settled first. The scan goes
    // row by row, so the pixel named is the leftmost in the topmost row that differs. Two null
    // images count as alike.
    if (a.size() != b.size())
        return "sizes differ";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("at (%1, %2): %3 against %4")
                    .arg(x).arg(y).arg(a.pixelColor(x, y).name(), b.pixelColor(x, y).name()).toStdString();
    return {};
}

void expectEveryFrameLikeAFullRepaint(QtStage& stage, ShowWindow& window, const QString& folder,
                                      const std::string& replacement,
                                      const std::function<QImage(ShowWindow&)>& shown)
{
    const QString variedPath = folder + QStringLiteral("/varied.1");
    savedVariedPicture(variedPath, 100, 50);
    ASSERT_TRUE(stage.loadPicture(variedPath.toStdString()).loaded);
    Element& pic = stage.picture();
    Element& mask = stage.mask();
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    // The order matters: each change works on the geometry the one before left, read when make()
    // runs. At one device pixel to a logical one, the picture enters with 80 of its 100 columns
    // off the left edge, moves on to -890 twips, and the step of -1800 takes it to -2690, wholly
    // off screen, before it returns at 3000.
    const Change changes[] = {
        {"enters at the left edge", [&] { place(pic, -1200, 300, pic.width(), pic.height()); }},
        {"slides right by whole pixels", [&] { pic.setLeft(pic.left() + 150); }},
        {"slides right again", [&] { pic.setLeft(pic.left() + 150); }},
        {"slides right by part of a pixel", [&] { pic.setLeft(pic.left() + 10); }},
        {"slides down", [&] { pic.setTop(pic.top() + 45); }},
        {"slides left past the picture's width", [&] { pic.setLeft(pic.left() - 1800); }},
        {"slides back on screen", [&] { pic.setLeft(3000); }},
        {"is wiped narrower", [&] { pic.setWidth(pic.width() - 45); }},
        {"is wiped lower and wider", [&] { pic.setHeight(pic.height() - 60); pic.setWidth(pic.width() + 30); }},
        {"gets a mask", [&] { place(mask, 3000, 300, 1500, 750); }},
        {"under a shrinking mask", [&] { mask.setLeft(mask.left() + 32); mask.setTop(mask.top() + 32);
                                          mask.setWidth(mask.width() - 64); mask.setHeight(mask.height() - 64); }},
        {"slides while the mask stays", [&] { pic.setLeft(pic.left() + 300); }},
        {"loses the mask", [&] { mask.hide(); }},
        {"is replaced", [&] { ASSERT_TRUE(stage.loadPicture(replacement).loaded); }},
        {"leaves across the top", [&] { pic.setTop(-600); }},
        {"is hidden", [&] { pic.hide(); }},
    };
    for (const Change& change : changes) {
        change.make();
        stage.pump();
        // Read before showAnew() paints over the frame under test. The full repaint is also what
        // the next change starts from, so a fault in one frame is not carried into the next.
        const QImage painted = shown(window);
        window.showAnew();
        EXPECT_EQ(firstDifference(painted, shown(window)), "") << change.what;
    }
}

void expectMaskFrameOverThePictureOnly(QtStage& stage, ShowWindow& window, const QString& folder,
                                       const std::function<QImage(ShowWindow&)>& shown)
{
    const QString narrow = folder + QStringLiteral("/narrow.1");
    QImage white(7, 50, QImage::Format_RGB32);
    white.fill(Qt::white);
    ASSERT_TRUE(white.save(narrow, "PNG"));
    // Loading sets the element to the picture's own size, so it has to come before place() widens
    // the element to 50 pixels.
    ASSERT_TRUE(stage.loadPicture(narrow.toStdString()).loaded);
    // The picture at (100, 100) to (106, 149), its element to (149, 149);
    // the mask from (90, 110) to (119, 139).
    place(stage.picture(), 1500, 1500, 750, 750);
    place(stage.mask(), 1350, 1650, 450, 450);
    stage.pump();
    const QImage screen = shown(window);
    ASSERT_FALSE(screen.isNull());
    // Both carry full alpha, as QImage::pixel() reports it for an RGB32 image.
    const QRgb frame = 0xff303030;
    const QRgb black = 0xff000000;
    struct Pixel {
        int x, y;
        QRgb colour;
        const char* what;
    };
    // The picture is white, so wherever it shows it differs from both frame and black. Rows 110
    // and 139 are the mask's first and last; of the points on them, only those in columns 100 to
    // 106 lie over the picture.
    const Pixel pixels[] = {
        {103, 110, frame, "the top of the frame over the picture"},
        {100, 139, frame, "the bottom of the frame over the picture"},
        {103, 120, black, "inside the mask"},
        {103, 105, 0xffffffff, "the picture above the mask"},
        {95, 110, black, "the top of the frame left of the picture"},
        {110, 110, black, "the top of the frame right of the picture"},
        {90, 125, black, "the left of the frame"},
        {119, 125, black, "the right of the frame, over the element beyond its picture"},
    };
    for (const Pixel& pixel : pixels)
        EXPECT_EQ(screen.pixel(pixel.x, pixel.y), pixel.colour) << pixel.what;
    window.showAnew();
    EXPECT_EQ(firstDifference(screen, shown(window)), "") << "a full repaint shows otherwise";
}

}  // namespace tavorine
