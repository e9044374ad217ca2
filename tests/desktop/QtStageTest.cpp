/*
 * Drives a QtStage through its elements, its picture loading and simulated mouse and key input,
 * and checks the geometry it reports, the pixels in the show window's backing store and the calls
 * that arrive at a recording StageEvents. SetUp gives each test a fresh stage with a small picture
 * loaded and the window exposed, the picture element still hidden. Tests that read pixels change
 * the elements first and then call pump(). Geometry is in twips, 15 to a pixel, so an element
 * placed at 150 is looked for at pixel 10.
 */
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <gtest/gtest.h>

#include "desktop/OwnWindows.h"
#include "desktop/QtStage.h"
#include "StageChecks.h"

namespace tavorine {
namespace {

// Keeps moves in order of arrival, so that a test can compare the whole sequence, and answers the
// stage's question whether to stop with a flag the test flips.
class RecordingEvents : public StageEvents {
public:
    void mouseMoved(float x, float y) override { moves.push_back({x, y}); }
    void pictureClicked() override { ++clicks; }
    bool stopRequested() override { return stopping; }

    std::vector<std::pair<float, float>> moves;
    bool stopping = false;
    int clicks = 0;
};

// A 100 x 50 pixel picture, left half red and right half green.
class QtStageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("TAVORINE_PASS_RATE", "0");
        stage_ = std::make_unique<QtStage>();
        stage_->setEvents(&events_);
        QImage image(100, 50, QImage::Format_RGB32);
        image.fill(Qt::green);
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 50; ++x)
                image.setPixelColor(x, y, Qt::red);
        // The name has no suffix Qt could tell the format from, so the save has to name PNG
        // itself.
        path_ = dir_.filePath("pic.1");
        ASSERT_TRUE(image.save(path_, "PNG"));
        ASSERT_TRUE(stage_->loadPicture(path_.toStdString()).loaded);
        stage_->showMainWindow();
        // A fatal failure anywhere in SetUp makes gtest skip the test body, so the tests may count
        // on a loaded picture and an exposed window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    }

    ShowWindow& window() { return stage_->ownWindows()->window(); }
    QColor pixel(int x, int y) { return onScreen(window()).pixelColor(x, y); }

    QTemporaryDir dir_;
    QString path_;
    // Declared before stage_ and so destroyed after it: the stage is given a pointer to this
    // object.
    RecordingEvents events_;
    std::unique_ptr<QtStage> stage_;
};

TEST_F(QtStageTest, screenSizeIsInTwips)
{
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_EQ(stage_->screenWidth(), screen.width() * 15.0f);
    EXPECT_EQ(stage_->screenHeight(), screen.height() * 15.0f);
    EXPECT_EQ(window().geometry(), QGuiApplication::primaryScreen()->geometry());
}

TEST_F(QtStageTest, loadingAPictureSizesThePictureElementInTwips)
{
    // 100 x 15 and 50 x 15 twips: loading sizes the element but does not show it.
    EXPECT_EQ(stage_->picture().width(), 1500.0f);
    EXPECT_EQ(stage_->picture().height(), 750.0f);
    EXPECT_FALSE(stage_->picture().visible());
    EXPECT_FALSE(stage_->loadPicture(dir_.filePath("missing").toStdString()).loaded);
    EXPECT_EQ(stage_->picture().width(), 1500.0f) << "a failed load keeps the old picture";
}

// Large enough that reading it takes a good many event-loop turns: a plain
// 4000 x 3000 PNG.
QString largePicture(const QTemporaryDir& dir)
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString path = dir.filePath("large.1");
    return image.save(path, "PNG") ? path : QString();
}

TEST_F(QtStageTest, windowEventsRunWhileAPictureIsRead)
{
    const QString large = largePicture(dir_);
    ASSERT_FALSE(large.isEmpty());
    bool ran = false;
    // A zero timer fires only when events are processed, so `ran` can be true on return only if
    // loadPicture() let events through while it worked.
    QTimer::singleShot(0, [&ran] { ran = true; });
    EXPECT_TRUE(stage_->loadPicture(large.toStdString()).loaded);
    EXPECT_TRUE(ran);
    // Only a lower bound, larger than the first picture, since the size a large picture gets
    // depends on the screen it is fitted to.
    EXPECT_GT(stage_->picture().width(), 1500.0f);
}

TEST_F(QtStageTest, aStopGivesUpThePictureBeingRead)
{
    const QString large = largePicture(dir_);
    ASSERT_FALSE(large.isEmpty());
    // The flag is still down when loadPicture() is called and goes up from an event handled during
    // the read, so this stops a load already under way.
    QTimer::singleShot(0, [this] { events_.stopping = true; });
    EXPECT_FALSE(stage_->loadPicture(large.toStdString()).loaded);
    EXPECT_EQ(stage_->picture().width(), 1500.0f) << "the old picture stays";

    // SetUp loaded this very file, so only the raised flag can make it fail here.
    const QString small = dir_.filePath("pic.1");
    EXPECT_FALSE(stage_->loadPicture(small.toStdString()).loaded) << "nor is one begun once the show is stopping";

    // The read given up is waited for; the next one is read as ever.
    events_.stopping = false;
    EXPECT_TRUE(stage_->loadPicture(large.toStdString()).loaded);
    EXPECT_GT(stage_->picture().width(), 1500.0f);
}

TEST_F(QtStageTest, positionsReadBackExactlyBelowAPixel)
{
    Element& pic = stage_->picture();
    // Each value is exact in a float, so plain equality is fair. 0.5 is a thirtieth of a pixel,
    // 28801 is one twip past pixel 1920, and the last is 4496.
    for (double value : {0.5, 4500.25, -1500.0, 28801.0, 1.0 + 5 * 899}) {
        pic.setLeft(value);
        EXPECT_EQ(pic.left(), static_cast<float>(value));
    }
    // Steps of 2 twips near the far edge of a large screen still show.
    pic.setTop(43200);
    // A step made from the value read back: were positions rounded to pixels, 43202 would fall
    // back to 43200, pixel 2880, and repeated steps would never get on.
    pic.setTop(pic.top() + 2);
    EXPECT_EQ(pic.top(), 43202.0f);
}

TEST_F(QtStageTest, thePictureShowsOnlyWithinItsElementBlackBeyond)
{
    Element& pic = stage_->picture();
    place(pic, 150, 300, 900, 1500);  // 60 x 100 pixels at (10, 20): cut at x 70, taller than the picture
    stage_->pump();
    // The picture covers rows 20 to 69 and the element rows 20 to 119. Pixel (65, 20) is the
    // picture's column 55, in the green half; row 75 would be its row 55, which it does not have.
    EXPECT_EQ(pixel(10, 20), QColor(Qt::red));
    EXPECT_EQ(pixel(65, 20), QColor(Qt::green));
    EXPECT_EQ(pixel(70, 20), QColor(Qt::black)) << "beyond the element";
    EXPECT_EQ(pixel(20, 75), QColor(Qt::black)) << "below the picture, inside the element";
    EXPECT_EQ(pixel(9, 20), QColor(Qt::black));
    pic.hide();
    stage_->pump();
    EXPECT_EQ(pixel(10, 20), QColor(Qt::black));
}

TEST_F(QtStageTest, theMaskIsDrawnBlackAboveThePicture)
{
    place(stage_->picture(), 0, 0, 1500, 750);
    place(stage_->mask(), 150, 150, 300, 300);  // 20 x 20 pixels at (10, 10)
    stage_->pump();
    EXPECT_EQ(pixel(20, 20), QColor(Qt::black));
    EXPECT_NE(pixel(10, 10), QColor(Qt::red)) << "the frame";
    EXPECT_EQ(pixel(5, 5), QColor(Qt::red));
    EXPECT_EQ(pixel(35, 35), QColor(Qt::red));
}

TEST_F(QtStageTest, theMasksFrameShowsOverThePictureOnly)
{
    expectMaskFrameOverThePictureOnly(*stage_, window(), dir_.path());
}

TEST_F(QtStageTest, eachFrameShowsWhatAFullRepaintShows)
{
    // The replacement is as large as the varied picture, 100 x 50, so that change swaps the
    // content without changing the size.
    expectEveryFrameLikeAFullRepaint(*stage_, window(), dir_.path(), path_.toStdString());
}

// A picture fitted to the screen leaves the background a pixel's frame: a
// move over the picture or the mask must count as much as one beside them.
TEST_F(QtStageTest, movesAnywhereReachTheShowInTwips)
{
    place(stage_->picture(), 1500, 1500, 1500, 750);  // (100, 100) to (200, 150)
    place(stage_->mask(), 1500, 1500, 300, 300);      // (100, 100) to (120, 120)
    QTest::mouseMove(&window(), QPoint(20, 30));
    QTest::mouseMove(&window(), QPoint(150, 120));
    QTest::mouseMove(&window(), QPoint(110, 110));
    stage_->pump();
    // Comparing the whole list also catches a move that is doubled, lost or out of order.
    const std::vector<std::pair<float, float>> expected{{300.0f, 450.0f}, {2250.0f, 1800.0f}, {1650.0f, 1650.0f}};
    EXPECT_EQ(events_.moves, expected);
}

TEST_F(QtStageTest, aClickCountsOnThePictureOutsideTheMaskOnly)
{
    place(stage_->picture(), 1500, 1500, 1500, 750);
    place(stage_->mask(), 1500, 1500, 300, 300);  // covers (100, 100) to (120, 120)
    QTest::mouseClick(&window(), Qt::LeftButton, {}, QPoint(110, 110));
    QTest::mouseClick(&window(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(events_.clicks, 0);
    QTest::mouseClick(&window(), Qt::LeftButton, {}, QPoint(150, 130));
    EXPECT_EQ(events_.clicks, 1);
    stage_->picture().hide();
    // The same point counted a moment ago, so only hiding the picture can account for the
    // difference.
    QTest::mouseClick(&window(), Qt::LeftButton, {}, QPoint(150, 130));
    EXPECT_EQ(events_.clicks, 1) << "a hidden picture takes no clicks";
}

TEST_F(QtStageTest, keysDoNothing)
{
    QTest::keyClick(&window(), Qt::Key_Escape);
    QTest::keyClick(&window(), Qt::Key_A);
    EXPECT_TRUE(events_.moves.empty());
    EXPECT_EQ(events_.clicks, 0);
    EXPECT_TRUE(window().isVisible());
}

}  // namespace
}  // namespace tavorine
