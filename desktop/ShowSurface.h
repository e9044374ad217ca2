#pragma once

#include <QSize>

#include "show/Stage.h"

namespace tavorine {

// Where the stage draws the scene its ScenePainter paints: the show's own
// windows, or a window a screen-saver host made.
class ShowSurface {
public:
    virtual ~ShowSurface() = default;

    // The area the show stands on, in device pixels, read anew at every use.
    virtual QSize deviceSize() const = 0;
    // Device pixels to a logical pixel; the show's twips are logical.
    virtual double devicePixelRatio() const = 0;

    // Puts the black show on screen; a host's window stays as the host made
    // it until the first frame is drawn.
    virtual void present() = 0;

    // Brings the screen up to date with the scene, drawing only what changed
    // since the last time. Never blocks on the display. True when it took
    // window events of its own on the way, as a host's window does, which
    // may have changed the area it stands on.
    virtual bool showChanges() = 0;

    // Where pointer events go; a host keeps the input to itself.
    virtual void setEvents(StageEvents* events) = 0;

    // A descriptor of its own that is readable when window events are on
    // their way to it, besides Qt's connection to the display; -1 for none.
    virtual int eventDescriptor() const { return -1; }
};

}  // namespace tavorine
