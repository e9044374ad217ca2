#pragma once

#include <QImage>
#include <QRegion>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <xcb/xcb.h>

#include "desktop/ChangedArea.h"

namespace tavorine {

// Frames of the show window drawn by the X server itself: each picture is
// sent once, to a pixmap on the server, and a frame is a few requests that
// copy from it and fill black, so no pixels travel and none are painted
// here. Qt's backing store is left behind meanwhile; the window has it
// painted anew before anything shows it.
class ServerFrames {
public:
    // Null unless the window is an X window whose pixels take those of a
    // 32-bit image as they stand.
    static std::unique_ptr<ServerFrames> forWindow(QWidget& window);
    ~ServerFrames();
    ServerFrames(const ServerFrames&) = delete;
    ServerFrames& operator=(const ServerFrames&) = delete;

    // Draws `region` of the scene, in device pixels, one to one; the mask's
    // frame is a device pixel wide, over the picture only. False, with
    // nothing drawn, when the picture could not be sent.
    bool draw(const QRegion& region, const Scene& scene, const QImage& picture);

private:
    ServerFrames(xcb_connection_t* connection, xcb_window_t window, std::uint8_t depth);
    bool send(const QImage& picture, int number);
    void fill(xcb_gcontext_t gc, const QRect& area);

    xcb_connection_t* connection_;
    xcb_window_t window_;
    std::uint8_t depth_;
    xcb_gcontext_t copy_;
    xcb_gcontext_t black_;
    xcb_gcontext_t frame_;
    xcb_pixmap_t pixmap_ = 0;
    int pictureNumber_ = -1;
};

}  // namespace tavorine
