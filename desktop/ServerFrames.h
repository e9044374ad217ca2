#pragma once

#include <QImage>
#include <QRegion>
#include <cstdint>
#include <vector>
#include <xcb/xcb.h>

#include "desktop/ChangedArea.h"
#include "desktop/FrameRequests.h"
#include "desktop/XPixels.h"

namespace tavorine {

// Frames of an X window drawn by the X server itself: each picture is sent
// once, to a pixmap on the server, and a frame is a few requests that copy
// from it and fill black, so no pixels travel and none are painted here.
// The connection must be the show's own (see FrameRequests).
class ServerFrames {
public:
    ServerFrames(xcb_connection_t* connection, xcb_window_t window, const XPixelFormat& format);
    ~ServerFrames();
    ServerFrames(const ServerFrames&) = delete;
    ServerFrames& operator=(const ServerFrames&) = delete;

    // Draws the rectangles from `begin` to `end` of the scene, in device
    // pixels, one to one, and writes them to the server; they may overlap.
    // The mask's frame is `frameWidth` device pixels wide, over the picture
    // only. False, with nothing drawn, when the picture could not be sent.
    bool draw(const QRect* begin, const QRect* end, const Scene& scene, const QImage& picture, int frameWidth);

private:
    // A colour and the rectangles of a frame to fill with it, kept from
    // frame to frame so that a frame allocates nothing.
    struct Fill {
        xcb_gcontext_t gc;
        std::vector<xcb_rectangle_t> areas;
    };

    bool send(const QImage& picture, int number);
    static void add(std::vector<xcb_rectangle_t>& areas, const QRect& area);
    void fill(xcb_gcontext_t gc, std::vector<xcb_rectangle_t>& areas);

    xcb_connection_t* connection_;
    FrameRequests requests_;
    xcb_window_t window_;
    XPixelFormat format_;
    xcb_gcontext_t copy_;
    Fill black_;
    Fill frame_;
    std::vector<xcb_rectangle_t> maskBlack_;
    xcb_pixmap_t pixmap_ = 0;
    int pictureNumber_ = -1;
};

}  // namespace tavorine
