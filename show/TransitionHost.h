#pragma once

#include "show/Element.h"
#include "show/RandomSource.h"

namespace tavorine {

// What a transition works with: the running show's elements, screen, slide
// step, stop flag and pacing. Every value is read anew at each use.
class TransitionHost {
public:
    virtual ~TransitionHost() = default;
    virtual Element& picture() = 0;
    virtual Element& mask() = 0;
    virtual double screenWidth() = 0;
    virtual double screenHeight() = 0;
    // The slide step X, in twips.
    virtual double slideStep() = 0;
    virtual bool stopRequested() = 0;
    virtual RandomSource& random() = 0;
    // Ends one animation step: one pass of the pacing wait.
    virtual void step() = 0;
};

// Only the top-left corner counts, all four comparisons strict: a picture at
// exactly 0 or at the screen's far edge is off screen. Off screen calls for
// an entrance, on screen for an exit.
inline bool isOnScreen(TransitionHost& host)
{
    const Element& pic = host.picture();
    return pic.left() > 0 && pic.top() > 0 && pic.left() < host.screenWidth() && pic.top() < host.screenHeight();
}

}  // namespace tavorine
