#include <cmath>

#include "show/Transitions.h"

namespace tavorine {

namespace {

constexpr double kWipeStep = 5;

enum class Wiped { Height, Width, Both };

// The exit stops once a size is at most its threshold, which is taken from
// the shrinking size itself: 10 twips below 190, a little more above.
bool aboveThreshold(float size)
{
    return size > static_cast<float>(std::floor(size / 190.0) + 10);
}

void enter(TransitionHost& host, Wiped wiped)
{
    Element& pic = host.picture();
    pic.setTop(host.screenHeight() / 2 - double(pic.height()) / 2);
    pic.setLeft(host.screenWidth() / 2 - double(pic.width()) / 2);
    const float fullHeight = pic.height();
    const float fullWidth = pic.width();
    if (wiped != Wiped::Height)
        pic.setWidth(1);
    if (wiped != Wiped::Width)
        pic.setHeight(1);
    pic.show();
    // The corner wipe grows both sizes in lockstep until both are full, so
    // the one that gets there first grows on beyond its picture.
    const auto short_ = [&] {
        const bool narrow = pic.width() < fullWidth;
        const bool low = pic.height() < fullHeight;
        switch (wiped) {
        case Wiped::Height: return low;
        case Wiped::Width: return narrow;
        case Wiped::Both: return narrow || low;
        }
        return false;
    };
    while (!host.stopRequested() && short_()) {
        if (wiped != Wiped::Height)
            pic.setWidth(pic.width() + kWipeStep);
        if (wiped != Wiped::Width)
            pic.setHeight(pic.height() + kWipeStep);
        host.step();
    }
}

void exit(TransitionHost& host, Wiped wiped)
{
    Element& pic = host.picture();
    const auto shrinkable = [&] {
        switch (wiped) {
        case Wiped::Height: return aboveThreshold(pic.height());
        case Wiped::Width: return aboveThreshold(pic.width());
        case Wiped::Both: return aboveThreshold(pic.width()) && aboveThreshold(pic.height());
        }
        return false;
    };
    while (shrinkable() && !host.stopRequested()) {
        if (wiped != Wiped::Height)
            pic.setWidth(pic.width() - kWipeStep);
        if (wiped != Wiped::Width)
            pic.setHeight(pic.height() - kWipeStep);
        host.step();
    }
    pic.hide();
}

void wipe(TransitionHost& host, Wiped wiped)
{
    if (isOnScreen(host))
        exit(host, wiped);
    else
        enter(host, wiped);
}

}  // namespace

void WipeTIt(TransitionHost& host, const std::string& /*What*/, const std::string& /*Where*/)
{
    wipe(host, Wiped::Height);
}

void WipeLIt(TransitionHost& host, const std::string& /*What*/, const std::string& /*Where*/)
{
    wipe(host, Wiped::Width);
}

void WipeBRIt(TransitionHost& host, const std::string& /*What*/, const std::string& /*Where*/)
{
    wipe(host, Wiped::Both);
}

}  // namespace tavorine
