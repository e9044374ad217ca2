/*
 * Slides the picture on or off the screen in small steps. MoveIt finds out whether the picture is
 * on screen, settles the direction and hands over to exit or enter. Both run slide with two
 * callbacks, one testing the bound and one moving the picture, and host.step() paces the moves. A
 * direction names the edge the picture leaves by or comes in from. A stop request ends either loop
 * early.
 */
#include <cmath>
#include <functional>

#include "show/Transitions.h"

namespace tavorine {

namespace {

// The values must stay 1 to 4, because directionOf casts a drawn number straight to this type.
enum Direction { Left = 1, Right = 2, Top = 3, Down = 4 };

Direction directionOf(TransitionHost& host, const std::string& where)
{
    if (where == "left")
        return Left;
    if (where == "right")
        return Right;
    if (where == "top")
        return Top;
    if (where == "down")
        return Down;
    // Any other text, "rand" included, picks at random: a draw of 0.6 gives floor(3.4) = 3, which
    // is Top.
    host.random().reseed();
    return static_cast<Direction>(std::floor(4 * host.random().draw() + 1));
}

// Steps while the condition holds and no stop is requested; overshoots the
// bound by at most one step.
void slide(TransitionHost& host, const std::function<bool()>& continues, const std::function<void()>& move)
{
    while (continues() && !host.stopRequested()) {
        move();
        host.step();
    }
}

// A random coordinate across the path that keeps a smaller picture wholly on
// screen: 1 to screen - element.
double across(TransitionHost& host, double screen, double element)
{
    return std::floor((screen - element) * host.random().draw() + 1);
}

void exit(TransitionHost& host, Direction direction)
{
    Element& pic = host.picture();
    switch (direction) {
    case Left:
        // Runs until the picture is wholly past the edge: from left 50, with width 3000 and step
        // 100, it ends at -3050.
        slide(host, [&] { return pic.left() >= -pic.width(); }, [&] { pic.setLeft(pic.left() - host.slideStep()); });
        break;
    case Right:
        slide(host, [&] { return pic.left() <= host.screenWidth(); }, [&] { pic.setLeft(pic.left() + host.slideStep()); });
        break;
    case Top:
        slide(host, [&] { return pic.top() >= -pic.height(); }, [&] { pic.setTop(pic.top() - host.slideStep()); });
        break;
    case Down:
        slide(host, [&] { return pic.top() <= host.screenHeight(); }, [&] { pic.setTop(pic.top() + host.slideStep()); });
        break;
    }
    // Also reached after a stop request, so a picture caught halfway is hidden too.
    pic.hide();
}

void placeAtStart(TransitionHost& host, Direction direction)
{
    Element& pic = host.picture();
    switch (direction) {
    case Left:
        pic.setLeft(-pic.width());
        // The slide centres only the other axis; this coordinate holds for the whole entrance.
        pic.setTop(across(host, host.screenHeight(), pic.height()));
        break;
    case Right:
        // A whole picture width beyond the edge, so it travels unseen at first.
        pic.setLeft(pic.width() + host.screenWidth());
        pic.setTop(across(host, host.screenHeight(), pic.height()));
        break;
    case Top:
        pic.setLeft(across(host, host.screenWidth(), pic.width()));
        pic.setTop(-pic.height());
        break;
    case Down:
        pic.setLeft(across(host, host.screenWidth(), pic.width()));
        pic.setTop(pic.height() + host.screenHeight());
        break;
    }
}

void enter(TransitionHost& host, Direction direction)
{
    Element& pic = host.picture();
    host.random().reseed();
    // Must come before show(), or the picture would appear at its old position first.
    placeAtStart(host, direction);
    pic.show();
    const auto centreLeft = [&] { return host.screenWidth() / 2 - double(pic.width()) / 2; };
    const auto centreTop = [&] { return host.screenHeight() / 2 - double(pic.height()) / 2; };
    switch (direction) {
    case Left:
        // With a screen of 15360, width 3000 and step 100 the centre is 6180; the picture starts
        // at -3000 and ends at 6200.
        slide(host, [&] { return pic.left() <= centreLeft(); }, [&] { pic.setLeft(pic.left() + host.slideStep()); });
        break;
    case Right:
        slide(host, [&] { return pic.left() >= centreLeft(); }, [&] { pic.setLeft(pic.left() - host.slideStep()); });
        break;
    case Top:
        slide(host, [&] { return pic.top() <= centreTop(); }, [&] { pic.setTop(pic.top() + host.slideStep()); });
        break;
    case Down:
        slide(host, [&] { return pic.top() >= centreTop(); }, [&] { pic.setTop(pic.top() - host.slideStep()); });
        break;
    }
}

}  // namespace

void MoveIt(TransitionHost& host, const std::string& /*What*/, const std::string& Where)
{
    const bool onScreen = isOnScreen(host);
    const Direction direction = directionOf(host, Where);
    if (onScreen)
        exit(host, direction);
    else
        enter(host, direction);
}

}  // namespace tavorine
