#pragma once

#include <cstdint>
#include <vector>
#include <xcb/xcb.h>

namespace tavorine {

// The requests of a frame drawn by the X server, encoded here and written
// to the server's socket in one write. Through the library each flush would
// first wait on the socket, which costs as much as a good part of the frame.
//
// The connection must be the show's own, used from this thread only. The
// library's requests on it may come between frames as they will: it asks
// for the socket back and is told then of the requests written here, so
// that it numbers its own as the server does.
class FrameRequests {
public:
    explicit FrameRequests(xcb_connection_t* connection);
    ~FrameRequests();
    FrameRequests(const FrameRequests&) = delete;
    FrameRequests& operator=(const FrameRequests&) = delete;

    void copyArea(xcb_drawable_t from, xcb_drawable_t to, xcb_gcontext_t gc, std::int16_t fromX,
                  std::int16_t fromY, std::int16_t toX, std::int16_t toY, std::uint16_t width,
                  std::uint16_t height);
    void fillRectangles(xcb_drawable_t to, xcb_gcontext_t gc, const std::vector<xcb_rectangle_t>& areas);

    // Writes the requests made since the last write. False when the
    // connection no longer takes them.
    bool write();

private:
    static void giveBack(void* closure);
    void append(const void* bytes, std::size_t size);
    bool writeAll();
    void tellLibrary();

    xcb_connection_t* connection_;
    int socket_;
    // Of rectangles, the most one request holds.
    std::size_t mostRectangles_;
    std::vector<std::uint8_t> bytes_;
    std::uint64_t requests_ = 0;
    // Written here since the library was last told of them.
    std::uint64_t untold_ = 0;
    // Written since the server last answered a request of this connection.
    std::uint64_t unanswered_ = 0;
    bool owned_ = false;
    bool broken_ = false;
};

}  // namespace tavorine
