#include <cmath>

#include "show/Transitions.h"

namespace tavorine {

namespace {

// Width and height change by 4 twips a step, Left and Top by 2, so the
// mask's centre stays put.
constexpr double kGrow = 4;
constexpr double kShift = 2;

void exit(TransitionHost& host)
{
    Element& pic = host.picture();
    Element& mask = host.mask();
    mask.setTop(pic.top() + double(pic.height()) / 2);
    mask.setLeft(pic.left() + double(pic.width()) / 2);
    mask.setHeight(1);
    mask.setWidth(1);
    mask.show();
    while (!host.stopRequested() && !(mask.width() > pic.width() && mask.height() > pic.height())) {
        mask.setHeight(mask.height() + kGrow);
        mask.setWidth(mask.width() + kGrow);
        mask.setTop(mask.top() - kShift);
        mask.setLeft(mask.left() - kShift);
        host.step();
    }
    pic.hide();
    mask.hide();
}

void enter(TransitionHost& host)
{
    Element& pic = host.picture();
    Element& mask = host.mask();
    mask.show();
    pic.setTop(host.screenHeight() / 2 - double(pic.height()) / 2);
    pic.setLeft(host.screenWidth() / 2 - double(pic.width()) / 2);
    mask.setTop(pic.top());
    mask.setLeft(pic.left());
    mask.setHeight(pic.height());
    mask.setWidth(pic.width());
    pic.show();
    // What is left when a threshold is reached is a bar across the centre,
    // which vanishes at once.
    const float heightThreshold = static_cast<float>(std::floor(pic.height() / 190.0) + 10);
    constexpr float kWidthThreshold = 10;
    while (!host.stopRequested() && !(mask.height() <= heightThreshold || mask.width() <= kWidthThreshold)) {
        mask.setHeight(mask.height() - kGrow);
        mask.setWidth(mask.width() - kGrow);
        mask.setTop(mask.top() + kShift);
        mask.setLeft(mask.left() + kShift);
        host.step();
    }
    mask.hide();
}

}  // namespace

void CenterIt(TransitionHost& host, const std::string& /*What*/, const std::string& /*Where*/)
{
    if (isOnScreen(host))
        exit(host);
    else
        enter(host);
}

}  // namespace tavorine
