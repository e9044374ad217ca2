#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include "desktop/OwnWindows.h"
#include "desktop/QtStage.h"
#include "StageChecks.h"

namespace tavorine {
namespace {

// What the X server shows where the window is, read over Qt's own
// connection once the server has answered the show's, so that it comes
// after every request Qt and the show have sent.
QImage inTheXServer(ShowWindow& window)
{
    if (const XFrames* frames = window.xFrames())
        xOwned(xcb_get_input_focus_reply(frames->connection(), xcb_get_input_focus(frames->connection()), nullptr));
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const QRect at = window.geometry();
    const QSize size = at.size();
    xcb_get_image_reply_t* reply = xcb_get_image_reply(
        connection,
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root, static_cast<std::int16_t>(at.x()),
                      static_cast<std::int16_t>(at.y()), static_cast<std::uint16_t>(size.width()),
                      static_cast<std::uint16_t>(size.height()), ~0u),
        nullptr);
    if (!reply)
        return {};
    QImage shown(size, QImage::Format_RGB32);
    const auto* pixels = reinterpret_cast<const quint32*>(xcb_get_image_data(reply));
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(shown.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            row[x] = pixels[y * size.width() + x] | 0xff000000u;
    }
    std::free(reply);
    return shown;
}

// On an X server, frames of the show window are drawn by the server from the
// picture it holds; whatever draws them, each must show what painting the
// window anew shows.
class ServerFramesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
            GTEST_SKIP() << "not on an X server";
        qputenv("TAVORINE_PASS_RATE", "0");
        stage_ = std::make_unique<QtStage>();
        path_ = dir_.filePath("pic.1");
        savedVariedPicture(path_, 120, 80);
        ASSERT_TRUE(stage_->loadPicture(path_.toStdString()).loaded);
        stage_->showMainWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    }

    ShowWindow& window() { return stage_->ownWindows()->window(); }

    // The picture drawn anew, then moved to `left` twips in one frame.
    void slideOneFrameAfterARepaint(double left)
    {
        place(stage_->picture(), 300, 300, 1800, 1200);
        stage_->pump();
        window().showAnew();
        stage_->picture().setLeft(left);
        stage_->pump();
    }

    QTemporaryDir dir_;
    QString path_;
    std::unique_ptr<QtStage> stage_;
};

// At a fractional scale too (the script runs this at 1.5 on 1366 x 768),
// where Qt's logical size times the ratio passes the screen's edge.
TEST_F(ServerFramesTest, theScreenIsTheXScreensOwnPixelsOverTheRatio)
{
    xcb_connection_t* connection = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const double ratio = window().pixelRatio();
    EXPECT_EQ(stage_->screenWidth(), static_cast<float>(screen->width_in_pixels / ratio * 15));
    EXPECT_EQ(stage_->screenHeight(), static_cast<float>(screen->height_in_pixels / ratio * 15));
}

TEST_F(ServerFramesTest, eachFrameShowsWhatAFullRepaintShows)
{
    expectEveryFrameLikeAFullRepaint(*stage_, window(), dir_.path(), path_.toStdString(), inTheXServer);
}

TEST_F(ServerFramesTest, theMasksFrameShowsOverThePictureOnly)
{
    // The mask comes in a frame of its own, which the server draws.
    place(stage_->picture(), 1500, 1500, 750, 750);
    stage_->pump();
    window().showAnew();
    expectMaskFrameOverThePictureOnly(*stage_, window(), dir_.path(), inTheXServer);
}

// Without this the tests above could pass on frames painted here alone.
TEST_F(ServerFramesTest, theServerDrawsTheFramesAndPaintingIsLeftForANotice)
{
    ASSERT_NE(window().xFrames(), nullptr);
    slideOneFrameAfterARepaint(600);
    EXPECT_EQ(window().xFrames()->lastDrawn(), XFrames::Drawn::ByServer);
    EXPECT_EQ(inTheXServer(window()).pixel(40, 20), savedVariedPicture(dir_.filePath("again"), 120, 80).pixel(0, 0));
    EXPECT_EQ(window().backingStore(), nullptr) << "Qt keeps a copy of the window too";

    stage_->showNotice("no pictures");
    stage_->pump();
    EXPECT_EQ(window().xFrames()->lastDrawn(), XFrames::Drawn::Painted);
    stage_->showNotice("");
    stage_->pump();
    EXPECT_EQ(window().xFrames()->lastDrawn(), XFrames::Drawn::ByServer);
}

// What another window uncovers shows the scene again.
TEST_F(ServerFramesTest, whatAnotherWindowUncoversShowsTheScene)
{
    slideOneFrameAfterARepaint(1500);
    const QImage scene = inTheXServer(window());

    xcb_connection_t* connection = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const xcb_window_t cover = xcb_generate_id(connection);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const std::uint32_t values[] = {0xffffff, 1};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, cover, screen->root, 0, 0, 400, 300, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(connection, cover);
    xcb_flush(connection);
    ASSERT_TRUE(QTest::qWaitFor([&] { return inTheXServer(window()).pixel(10, 10) == qRgb(255, 255, 255); }))
        << "the cover never showed";
    xcb_destroy_window(connection, cover);
    xcb_flush(connection);
    EXPECT_TRUE(QTest::qWaitFor([&] { return firstDifference(inTheXServer(window()), scene).empty(); }))
        << firstDifference(inTheXServer(window()), scene);
}

}  // namespace
}  // namespace tavorine

// On the X server the test was given, with settings in a folder of the
// run's own.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
