#include <gtest/gtest.h>

#include <random>

#include "desktop/ChangedArea.h"

namespace tavorine {
namespace {

const QRect kWindow(0, 0, 1920, 1080);

Scene pictureAt(const QRect& picture)
{
    Scene scene;
    scene.picture = picture;
    scene.pictureNumber = 1;
    return scene;
}

// The picture's pixels move with it; only what it uncovers, or brings on
// screen from beyond the edge, is painted.
TEST(ChangedAreaTest, aSlideScrollsAndPaintsOnlyTheUncoveredStrip)
{
    struct Case {
        const char* name;
        QRect before;
        QRect after;
        QPoint offset;
        QRect scrolled;
        QRegion repaint;
    };
    const Case cases[] = {
        {"right", {100, 200, 800, 600}, {107, 200, 800, 600}, {7, 0}, {100, 200, 807, 600}, QRegion(100, 200, 7, 600)},
        {"up", {100, 200, 800, 600}, {100, 190, 800, 600}, {0, -10}, {100, 190, 800, 610}, QRegion(100, 790, 800, 10)},
        {"in past the left edge", {-500, 200, 800, 600}, {-490, 200, 800, 600}, {10, 0}, {0, 200, 310, 600},
         QRegion(0, 200, 10, 600)},
        {"farther than its width", {100, 200, 50, 40}, {300, 200, 50, 40}, {200, 0}, {100, 200, 250, 40},
         QRegion(100, 200, 200, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FrameUpdate update = frameUpdate(pictureAt(c.before), pictureAt(c.after), kWindow, 1);
        EXPECT_EQ(update.offset, c.offset);
        EXPECT_EQ(update.scrolled, c.scrolled);
        EXPECT_EQ(update.repaint, c.repaint);
    }
}

// At a device pixel ratio of 2 a picture can move by half a logical pixel,
// which no scroll can do; a whole one it can.
TEST(ChangedAreaTest, aMoveByPartOfALogicalPixelIsRepainted)
{
    const QRect before(200, 400, 1600, 1200);
    const FrameUpdate half = frameUpdate(pictureAt(before), pictureAt(before.translated(13, 0)), kWindow, 2);
    EXPECT_TRUE(half.offset.isNull());
    EXPECT_EQ(half.repaint, QRegion(100, 200, 807, 600));
    const FrameUpdate whole = frameUpdate(pictureAt(before), pictureAt(before.translated(14, 0)), kWindow, 2);
    EXPECT_EQ(whole.offset, QPoint(7, 0));
    EXPECT_EQ(whole.repaint, QRegion(100, 200, 7, 600));
}

TEST(ChangedAreaTest, whatIsNotASlideIsRepaintedWhereItLooksDifferent)
{
    Scene before = pictureAt({100, 200, 800, 600});
    struct Case {
        const char* name;
        Scene after;
        QRegion repaint;
    };
    Scene wiped = before;
    wiped.picture = {100, 200, 790, 600};
    Scene replaced = before;
    replaced.pictureNumber = 2;
    replaced.picture = {150, 200, 600, 600};
    Scene masked = before;
    masked.mask = {300, 300, 100, 100};
    Scene masked2 = masked;
    masked2.picture = {110, 200, 800, 600};
    Scene noticed = before;
    noticed.notice = "no pictures";
    const Case cases[] = {
        {"a wipe: the strip", wiped, QRegion(890, 200, 10, 600)},
        {"a new picture: both", replaced, QRegion(100, 200, 800, 600)},
        {"a mask shown: its box", masked, QRegion(300, 300, 100, 100)},
        {"a slide under a mask: picture and mask", masked2,
         QRegion(100, 200, 810, 600).united(QRegion(300, 300, 100, 100))},
        {"a notice: the window", noticed, QRegion(kWindow)},
        {"nothing", before, QRegion()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FrameUpdate update = frameUpdate(before, c.after, kWindow, 1);
        EXPECT_TRUE(update.offset.isNull());
        EXPECT_EQ(update.repaint, c.repaint);
    }
}

// The frame is a logical pixel wide; at a ratio of 2 that is two device
// pixels, and both change when the mask moves.
TEST(ChangedAreaTest, aShrinkingMaskRepaintsTheStripAndBothFrames)
{
    const QRegion ring = changedMaskArea({0, 0, 100, 80}, {2, 2, 96, 76}, 2);
    EXPECT_TRUE(ring.contains(QPoint(1, 40)));
    EXPECT_TRUE(ring.contains(QPoint(3, 40)));
    EXPECT_FALSE(ring.contains(QPoint(4, 40)));
    EXPECT_TRUE(ring.contains(QPoint(96, 40)));
    EXPECT_FALSE(ring.contains(QPoint(50, 40)));
    EXPECT_TRUE(changedMaskArea({0, 0, 100, 80}, {0, 0, 100, 80}, 1).isEmpty());
}

// The rings are put together from rectangles; they must cover what the
// region arithmetic they stand in for covers, pixel for pixel, for boxes
// that grow, shrink, overlap, touch, are too small for their frame or are
// hidden.
TEST(ChangedAreaTest, ringsCoverWhatSubtractingRegionsWould)
{
    std::mt19937 random(7);
    const auto box = [&random](int most) {
        std::uniform_int_distribution<int> at(0, 8);
        std::uniform_int_distribution<int> size(0, most);
        return QRect(at(random), at(random), size(random), size(random));
    };
    const auto inside = [](const QRect& outer) {
        return [outer](const QRect& r) { return r & outer; };
    };
    const auto frameOf = [](const QRect& r, int width) {
        return QRegion(r).subtracted(QRegion(r.adjusted(width, width, -width, -width)));
    };
    for (int i = 0; i < 5000; ++i) {
        const QRect a = box(12);
        // Half the time the second box lies inside the first, as in a wipe or
        // the shrinking mask.
        const QRect b = i % 2 ? inside(a)(box(12)) : box(12);
        const QRect corner(a.topLeft(), b.size());
        const int width = 1 + i % 3;
        SCOPED_TRACE(testing::Message() << "a " << a.x() << ',' << a.y() << ' ' << a.width() << 'x' << a.height()
                                        << " b " << b.x() << ',' << b.y() << ' ' << b.width() << 'x' << b.height()
                                        << " frame " << width);
        if (a.contains(b) || b.isEmpty()) {
            EXPECT_TRUE(ring(a, b).xored(QRegion(a).subtracted(QRegion(b))).isEmpty());
        }
        if (a != b) {
            const QRegion frames = frameOf(a, width).united(frameOf(b, width));
            EXPECT_TRUE(changedMaskArea(a, b, width).xored(QRegion(a).xored(QRegion(b)).united(frames)).isEmpty());
        }
        if (!a.isEmpty() && !corner.isEmpty() && a != corner) {
            EXPECT_TRUE(changedPictureArea(a, corner).xored(QRegion(a).xored(QRegion(corner))).isEmpty());
        }
    }
}


// What a frame of a transition changes comes as a few bands, which cover
// all that frameUpdate repaints (a slide: all it moves); anything else is
// left to frameUpdate.
TEST(ChangedAreaTest, aTransitionsFrameComesAsBandsCoveringWhatChanged)
{
    const auto scene = [](const QRect& picture, const QRect& mask, int number = 1) {
        Scene made = pictureAt(picture);
        made.mask = mask;
        made.pictureNumber = number;
        return made;
    };
    const QRect picture(100, 200, 800, 600);
    const QRect mask(300, 300, 400, 400);
    struct Case {
        const char* name;
        Scene shown;
        Scene next;
        bool bands;
    };
    const Case cases[] = {
        {"a slide", scene(picture, {}), scene(picture.translated(7, 0), {}), true},
        {"a slide off the screen's edge", scene(picture.translated(-850, 0), {}), scene(picture.translated(-860, 0), {}), true},
        {"a slide under a mask", scene(picture, mask), scene(picture.translated(0, 5), mask), true},
        {"a wipe narrower", scene(picture, {}), scene(picture.adjusted(0, 0, -5, 0), {}), true},
        {"a corner wipe wider and higher", scene(picture.adjusted(0, 0, -40, -40), {}), scene(picture, {}), true},
        {"a mask shrinking about its centre", scene(picture, mask), scene(picture, mask.adjusted(2, 2, -2, -2)), true},
        {"a mask growing out of the centre", scene(picture, {500, 500, 1, 1}), scene(picture, {498, 498, 5, 5}), true},
        {"the mask appears", scene(picture, {}), scene(picture, mask), true},
        {"the mask goes", scene(picture, mask), scene(picture, {}), true},
        {"a picture centred under a new mask", scene(picture.translated(0, -900), {}), scene(picture, picture), true},
        {"a picture cut from another corner", scene(picture, {}), scene(picture.adjusted(10, 10, 0, 0), {}), false},
        {"a new picture", scene(picture, {}), scene(picture, {}, 2), false},
        {"a mask moved aside", scene(picture, mask), scene(picture, mask.translated(10, 0)), false},
    };
    for (const Case& c : cases) {
        Bands bands;
        ASSERT_EQ(changedBands(c.shown, c.next, 1, bands), c.bands) << c.name;
        if (!c.bands) {
            EXPECT_EQ(bands.count, 0) << c.name;
            continue;
        }
        QRegion covered;
        for (const QRect& band : bands)
            covered += band;
        const FrameUpdate update = frameUpdate(c.shown, c.next, QRect(-2000, -2000, 6000, 6000), 1);
        const QRegion changed = update.offset.isNull() ? update.repaint : QRegion(update.scrolled);
        EXPECT_TRUE(changed.subtracted(covered).isEmpty()) << c.name;
    }
}

}  // namespace
}  // namespace tavorine
