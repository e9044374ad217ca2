/*
 * Draws one scene twice and compares the results pixel for pixel: XFrames puts it into a real X
 * window, and ScenePainter paints it into an image. Both work from the same painter_, which refers
 * to the picture_ and mask_ elements, so a test changes those elements once and both renderings
 * follow. A test calls showChanges() with a ratio after a change, asks lastDrawn() how the frame
 * was made, then compares inTheWindow() with painted() at that same ratio.
 */
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include "desktop/ScenePainter.h"
#include "desktop/XFrames.h"
#include "desktop/XPixels.h"
#include "StageChecks.h"

namespace tavorine {
namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;

// An Element needs an observer, but here the tests ask for each frame themselves, so changes need
// not be passed on.
class NoObserver : public ElementObserver {
public:
    void elementChanged(const Element&, Property) override {}
};

// A plain X window of the test's own, drawn into by XFrames as a host's
// window would be, beside what ScenePainter paints of the same scene.
class XFramesTest : public ::testing::TestWithParam<double> {
protected:
    void SetUp() override
    {
        if (!qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
            GTEST_SKIP() << "not on an X server";
        // XFrames draws over a connection no one else uses, as the show's are.
        connection_ = xcb_connect(nullptr, nullptr);
        // xcb_connect() returns an object even when it fails, so the error has to be asked for;
        // TearDown disconnects it in either case.
        ASSERT_FALSE(xcb_connection_has_error(connection_));
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        // The values follow the order of the mask's bits: a white background, so that places never
        // drawn stand out from the scene's black, then override-redirect, which keeps a window
        // manager from moving or framing the window.
        const std::uint32_t values[] = {0xffffff, 1};
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, kWidth, kHeight, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_map_window(connection_, window_);
        xcb_flush(connection_);
        std::string problem;
        frames_ = XFrames::open(connection_, window_, painter_, problem);
        ASSERT_NE(frames_, nullptr) << problem;
        painter_.setPicture(savedVariedPicture(QString::fromStdString(dir_ + "/varied.png"), 90, 70));
    }

    void TearDown() override
    {
        // XFrames goes first, while the window and connection it was opened on still exist. gtest
        // calls TearDown after a skipped SetUp too, when there is no connection to close.
        frames_.reset();
        if (connection_) {
            xcb_destroy_window(connection_, window_);
            xcb_disconnect(connection_);
        }
    }

    // What the window shows, read back over the same connection, after
    // every request sent on it.
    QImage inTheWindow()
    {
        const auto reply = xOwned(xcb_get_image_reply(
            connection_, xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, 0, 0, kWidth, kHeight, ~0u),
            nullptr));
        if (!reply)
            return {};
        QImage shown(kWidth, kHeight, QImage::Format_RGB32);
        // Taken as one 32-bit word to a pixel with no padding between rows. The top byte carries
        // no colour, so it is set to full alpha to match what the painted image reports.
        const auto* pixels = reinterpret_cast<const quint32*>(xcb_get_image_data(reply.get()));
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                shown.setPixel(x, y, pixels[y * kWidth + x] | 0xff000000u);
        return shown;
    }

    // The whole scene as ScenePainter paints it.
    QImage painted(double ratio)
    {
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        // Rounded up so that the logical area covers every device pixel of an image that starts
        // out uninitialised: at 1.5, 400 / 1.5 gives 267, which reaches 400.5, while 266 would end
        // at 399 and leave the last column out.
        const QRect area(0, 0, static_cast<int>(std::ceil(kWidth / ratio)), static_cast<int>(std::ceil(kHeight / ratio)));
        QPainter painter(&image);
        painter_.paint(painter, QRegion(area), painter_.scene(ratio), area, ratio);
        // The painter has to let go of the image before the image is altered and returned.
        painter.end();
        image.setDevicePixelRatio(1);
        return image;
    }

    std::string dir_ = QDir::tempPath().toStdString();
    NoObserver observer_;
    Element picture_{"pic", observer_};
    Element mask_{"mask", observer_};
    // Members are built in the order declared, so the observer, the two elements and this painter
    // must keep theirs: each refers to those before it.
    ScenePainter painter_{picture_, mask_};
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t window_ = 0;
    std::unique_ptr<XFrames> frames_;
};

// The frames the X server draws, one change after another, are what the
// painter paints of each scene, pixel for pixel, at one and at two device
// pixels to a logical one.
TEST_P(XFramesTest, theServerDrawsWhatThePainterPaints)
{
    const double ratio = GetParam();
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    // Each change builds on the last. At ratio 1 the picture comes on cropped to 70 x 60 of its 90
    // x 70 pixels, slides by 2 pixels and then by two thirds of one, and later gets an element of
    // 120 x 120, larger than itself.
    const Change changes[] = {
        {"the picture comes on", [&] { place(picture_, 300, 450, 1050, 900); }},
        {"slides by whole pixels", [&] { picture_.setLeft(picture_.left() + 30); }},
        {"slides by part of a pixel", [&] { picture_.setLeft(picture_.left() + 10); }},
        {"is wiped from its corner", [&] { picture_.setWidth(picture_.width() - 45); picture_.setHeight(picture_.height() - 25); }},
        {"grows beyond its picture", [&] { picture_.setWidth(1800); picture_.setHeight(1800); }},
        {"a mask over part of it", [&] { place(mask_, 450, 600, 1200, 900); }},
        {"the mask shrinks", [&] { mask_.setLeft(mask_.left() + 2); mask_.setTop(mask_.top() + 2);
                                   mask_.setWidth(mask_.width() - 4); mask_.setHeight(mask_.height() - 4); }},
        {"too small for a frame", [&] { mask_.setWidth(30); mask_.setHeight(30); }},
        {"the mask goes", [&] { mask_.hide(); }},
        {"the picture goes", [&] { picture_.hide(); }},
    };
    // No full repaint comes between the changes, so a wrong pixel can linger into later frames;
    // the first change reported is the one to look at.
    for (const Change& change : changes) {
        change.make();
        frames_->showChanges(ratio);
        // ByServer and Nothing both pass, as a small change may leave no pixel to redraw; the
        // comparison below catches a frame wrongly left out.
        EXPECT_NE(frames_->lastDrawn(), XFrames::Drawn::Painted) << change.what;
        EXPECT_EQ(firstDifference(inTheWindow(), painted(ratio)), "") << change.what;
    }
}

// Uncovered or grown, the window shows the scene again where it lost it;
// nothing else is drawn.
TEST_P(XFramesTest, whatTheWindowLostIsDrawnAgain)
{
    const double ratio = GetParam();
    place(picture_, 300, 450, 1050, 900);
    frames_->showChanges(ratio);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    const std::uint32_t white = screen->white_pixel;
    const xcb_gcontext_t gc = xcb_generate_id(connection_);
    xcb_create_gc(connection_, gc, window_, XCB_GC_FOREGROUND, &white);
    const xcb_rectangle_t lost{0, 0, kWidth, kHeight};
    // Whitens the window without XFrames knowing. It goes over the same connection, whose requests
    // the server handles in order, so the fill is done before the context is freed and before any
    // later frame.
    xcb_poly_fill_rectangle(connection_, window_, gc, 1, &lost);
    xcb_free_gc(connection_, gc);
    frames_->showChanges(ratio);
    EXPECT_EQ(frames_->lastDrawn(), XFrames::Drawn::Nothing) << "the scene did not change";
    // XFrames cannot see the loss for itself: until it is told, an unchanged scene means nothing
    // to draw, and the window would stay white.
    frames_->damage(QRect(0, 0, kWidth, kHeight));
    frames_->showChanges(ratio);
    EXPECT_EQ(firstDifference(inTheWindow(), painted(ratio)), "");
}

INSTANTIATE_TEST_SUITE_P(Ratios, XFramesTest, ::testing::Values(1.0, 2.0));

// A notice and a fractional scale are painted here and sent, as the painter
// paints them.
TEST_F(XFramesTest, whatTheServerCannotDrawIsPaintedAndSent)
{
    // This test is not parameterised, though its fixture can be, so it names its own ratios and
    // must not call GetParam().
    place(picture_, 300, 450, 1050, 900);
    place(mask_, 450, 600, 1200, 900);
    painter_.setNotice(QStringLiteral("no pictures"));
    frames_->showChanges(1);
    EXPECT_EQ(frames_->lastDrawn(), XFrames::Drawn::Painted);
    EXPECT_EQ(firstDifference(inTheWindow(), painted(1)), "");
    painter_.setNotice(QString());
    // The notice is gone by now, so the fractional ratio alone accounts for painting.
    frames_->showChanges(1.5);
    EXPECT_EQ(frames_->lastDrawn(), XFrames::Drawn::Painted);
    EXPECT_EQ(firstDifference(inTheWindow(), painted(1.5)), "");
    // 4 twips are 0.4 of a device pixel at 1.5, so the mask's edge moves by less than a pixel.
    mask_.setWidth(mask_.width() - 4);
    frames_->showChanges(1.5);
    EXPECT_EQ(firstDifference(inTheWindow(), painted(1.5)), "") << "a frame painted over the last";
    // The server takes over a window whose pixels were painted at another ratio, so the whole
    // window has to come out right, not just what moved.
    frames_->showChanges(1);
    EXPECT_EQ(frames_->lastDrawn(), XFrames::Drawn::ByServer);
    EXPECT_EQ(firstDifference(inTheWindow(), painted(1)), "") << "the server again";
}

}  // namespace
}  // namespace tavorine
