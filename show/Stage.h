#pragma once

#include <chrono>
#include <string>

#include "show/Element.h"

namespace tavorine {

// What the main window reports while the show runs. Handlers run inside
// Stage::pump(), Stage::pumpWaiting() or Stage::loadPicture(), on the show's
// own thread, between two steps of the show.
class StageEvents {
public:
    virtual ~StageEvents() = default;
    // The pointer moved over the main window, the picture and the mask
    // included; x and y in twips.
    virtual void mouseMoved(float x, float y) = 0;
    // A click inside the shown picture and outside the shown mask.
    virtual void pictureClicked() = 0;
    // Whether a handler has asked the show to stop.
    virtual bool stopRequested() = 0;
};

// The full-screen show window and its two elements, as the show engine sees
// them. All lengths are twips (15 to a logical pixel).
class Stage {
public:
    struct LoadResult {
        bool loaded = false;
        std::string reason;  // why not, when not loaded
    };

    virtual ~Stage() = default;

    // Screen size in twips, read anew at every use. Never blocks.
    virtual float screenWidth() const = 0;
    virtual float screenHeight() const = 0;

    // The picture element: draws its picture at its top-left corner, only the
    // part inside the element, black beyond it. Hidden at start.
    virtual Element& picture() = 0;
    // The mask box: black with a thin frame, drawn above the picture.
    virtual Element& mask() = 0;

    // Shows the black, frameless main window over the whole screen.
    virtual void showMainWindow() = 0;

    // Loads a picture file, its format decided from its content, into the
    // picture element, which takes the picture's size; the visibility and
    // position are left alone. On failure the element keeps its old picture
    // and size and the result says why. Window events run while the picture
    // is read, as in a wait; once a handler has asked the show to stop, the
    // load is given up and fails.
    virtual LoadResult loadPicture(const std::string& path) = 0;

    // A short line of text in the centre of the black screen; empty removes it.
    virtual void showNotice(const std::string& text) = 0;

    // One pass of the event pump after a step of the show. Steps are paced
    // at a fixed rate, 600 a second unless TAVORINE_PASS_RATE says otherwise.
    // The passes that fall due within one display frame return at once, so
    // the show runs them back to back; the pass that closes the frame paints
    // what the frame changed, sleeps to the next frame and then runs the
    // pending window events (handlers are called from there), so a handler
    // runs at most about a frame after its event. A pass with no element
    // written since the one before is no step and closes its frame. Blocks
    // for at most about one display frame.
    virtual void pump() = 0;

    // One pass of the event pump while the show waits for its clock and
    // changes nothing: paints what is still unpainted, then blocks until
    // window events have been run or `longest` has passed, whichever comes
    // first. `longest` is more than zero; the show passes the time until its
    // clock can next read differently.
    virtual void pumpWaiting(std::chrono::nanoseconds longest) = 0;

    // Where mouse and click events go; the stage does not own it.
    virtual void setEvents(StageEvents* events) = 0;
};

}  // namespace tavorine
