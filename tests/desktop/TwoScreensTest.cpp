#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "desktop/OwnWindows.h"
#include "desktop/QtStage.h"
#include "StageChecks.h"

// Runs on two screens (two-screens.json): the primary one 1000 x 600 logical
// pixels at two device pixels to one, the other 640 x 480 at one to one.
namespace tavorine {
namespace {

class MoveRecorder : public StageEvents {
public:
    void mouseMoved(float x, float y) override { moves.push_back({x, y}); }
    void pictureClicked() override {}
    bool stopRequested() override { return stopping; }

    std::vector<std::pair<float, float>> moves;
    bool stopping = false;
};

class TwoScreensTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::screens().size(), 2) << "the platform was not given two-screens.json";
        qputenv("TAVORINE_PASS_RATE", "0");
        stage_ = std::make_unique<QtStage>();
        stage_->setEvents(&events_);
        stage_->showMainWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
        ASSERT_EQ(own().covers().size(), 1u);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(cover()));
    }

    OwnWindows& own() { return *stage_->ownWindows(); }
    ShowWindow& window() { return own().window(); }
    CoverWindow* cover() { return own().covers().front().get(); }
    QScreen* screenNamed(const QString& name)
    {
        for (QScreen* screen : QGuiApplication::screens())
            if (screen->name() == name)
                return screen;
        return nullptr;
    }

    QTemporaryDir dir_;
    MoveRecorder events_;
    std::unique_ptr<QtStage> stage_;
};

TEST_F(TwoScreensTest, theShowStandsOnThePrimaryScreenAndTheOtherIsCoveredInBlack)
{
    EXPECT_EQ(window().screen(), QGuiApplication::primaryScreen());
    EXPECT_EQ(window().geometry(), QRect(0, 0, 1000, 600));
    EXPECT_EQ(cover()->covered(), screenNamed("plain"));
    EXPECT_EQ(cover()->geometry(), QRect(2000, 0, 640, 480));
    EXPECT_TRUE(cover()->isVisible());
    const QImage covered = onScreen(*cover());
    ASSERT_FALSE(covered.isNull());
    QImage black(covered.size(), QImage::Format_RGB32);
    black.fill(Qt::black);
    EXPECT_EQ(firstDifference(covered, black), "");
}

TEST_F(TwoScreensTest, theScreenIsTheShowScreensLogicalSizeInTwips)
{
    EXPECT_EQ(stage_->screenWidth(), 1000 * 15.0f);
    EXPECT_EQ(stage_->screenHeight(), 600 * 15.0f);
}

// In the show window's own coordinates, as Qt maps them across screens of
// different density: beside the show window, so that a move from one screen
// to the other counts as a move.
TEST_F(TwoScreensTest, movesOverTheCoverReachTheShowBesideTheShowWindow)
{
    QTest::mouseMove(cover(), QPoint(10, 20));
    QTest::mouseMove(cover(), QPoint(11, 20));
    QTest::mouseMove(&window(), QPoint(30, 40));
    stage_->pump();
    ASSERT_EQ(events_.moves.size(), 3u);
    EXPECT_GE(events_.moves[0].first, 1000 * 15.0f) << "the show window is 1000 pixels wide";
    EXPECT_NE(events_.moves[0], events_.moves[1]);
    EXPECT_EQ(events_.moves[2], std::make_pair(30 * 15.0f, 40 * 15.0f));
}

TEST_F(TwoScreensTest, theCoverHidesThePointerWithTheShowWindow)
{
    window().setCursor(Qt::BlankCursor);
    EXPECT_EQ(cover()->cursor().shape(), Qt::BlankCursor);
    window().unsetCursor();
    EXPECT_EQ(cover()->cursor().shape(), Qt::ArrowCursor);
}

// One pixel of the picture to one device pixel: a 400 x 300 picture stands
// 200 x 150 logical pixels large.
TEST_F(TwoScreensTest, picturesAreDrawnOneImagePixelToOneDevicePixel)
{
    const QString path = dir_.filePath("dense.1");
    const QImage picture = savedVariedPicture(path, 400, 300);
    ASSERT_TRUE(stage_->loadPicture(path.toStdString()).loaded);
    EXPECT_EQ(stage_->picture().width(), 200 * 15.0f);
    EXPECT_EQ(stage_->picture().height(), 150 * 15.0f);
    place(stage_->picture(), 150, 300, stage_->picture().width(), stage_->picture().height());
    stage_->pump();
    const QImage shown = onScreen(window());
    ASSERT_EQ(shown.size(), QSize(2000, 1200));
    EXPECT_EQ(firstDifference(shown.copy(20, 40, 400, 300), picture), "");
    EXPECT_EQ(shown.pixel(19, 40), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(20, 39), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(420, 40), qRgb(0, 0, 0));
}

// Fitted to the screen's 2000 x 1200 device pixels, a pixel of black kept on
// each side, rather than to its logical size.
TEST_F(TwoScreensTest, aLargePictureIsFittedToTheScreensDevicePixels)
{
    const QString path = dir_.filePath("wide.1");
    savedVariedPicture(path, 3000, 1000);
    ASSERT_TRUE(stage_->loadPicture(path.toStdString()).loaded);
    EXPECT_EQ(stage_->picture().width(), 999 * 15.0f);
    EXPECT_EQ(stage_->picture().height(), 333 * 15.0f);
}

TEST_F(TwoScreensTest, eachFrameShowsWhatAFullRepaintShowsAtTwoDevicePixelsToOne)
{
    const QString other = dir_.filePath("other.1");
    savedVariedPicture(other, 60, 90);
    expectEveryFrameLikeAFullRepaint(*stage_, window(), dir_.path(), other.toStdString());
}

}  // namespace
}  // namespace tavorine
