#include "desktop/FrameRequests.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <xcb/xcbext.h>

namespace tavorine {

namespace {

// The library widens the server's 16-bit request numbers from the last one
// it read, which holds only while what it reads comes fewer than 65536
// requests apart: a request answered now and then keeps it so.
constexpr std::uint64_t kMostUnanswered = 16384;

constexpr std::size_t kFillHeader = sizeof(xcb_poly_fill_rectangle_request_t);

}  // namespace

FrameRequests::FrameRequests(xcb_connection_t* connection)
    : connection_(connection),
      socket_(xcb_get_file_descriptor(connection)),
      mostRectangles_((std::size_t(xcb_get_setup(connection)->maximum_request_length) * 4 - kFillHeader)
                      / sizeof(xcb_rectangle_t))
{
}

// The library must not call back once this is gone: any request of its own
// takes the socket back.
FrameRequests::~FrameRequests()
{
    if (owned_) {
        xcb_no_operation(connection_);
        xcb_flush(connection_);
    }
}

void FrameRequests::append(const void* bytes, std::size_t size)
{
    const auto* from = static_cast<const std::uint8_t*>(bytes);
    bytes_.insert(bytes_.end(), from, from + size);
}

void FrameRequests::copyArea(xcb_drawable_t from, xcb_drawable_t to, xcb_gcontext_t gc, std::int16_t fromX,
                             std::int16_t fromY, std::int16_t toX, std::int16_t toY, std::uint16_t width,
                             std::uint16_t height)
{
    const xcb_copy_area_request_t request{XCB_COPY_AREA, 0, sizeof(xcb_copy_area_request_t) / 4, from, to, gc,
                                          fromX, fromY, toX, toY, width, height};
    append(&request, sizeof request);
    ++requests_;
}

void FrameRequests::fillRectangles(xcb_drawable_t to, xcb_gcontext_t gc, const std::vector<xcb_rectangle_t>& areas)
{
    for (std::size_t first = 0; first < areas.size(); first += mostRectangles_) {
        const std::size_t count = std::min(mostRectangles_, areas.size() - first);
        const xcb_poly_fill_rectangle_request_t request{
            XCB_POLY_FILL_RECTANGLE, 0, static_cast<std::uint16_t>((kFillHeader + count * sizeof(xcb_rectangle_t)) / 4),
            to, gc};
        append(&request, sizeof request);
        append(areas.data() + first, count * sizeof(xcb_rectangle_t));
        ++requests_;
    }
}

bool FrameRequests::write()
{
    if (!broken_ && !bytes_.empty()) {
        if (!owned_) {
            // Whatever the library holds goes first.
            std::uint64_t sent = 0;
            owned_ = xcb_take_socket(connection_, &FrameRequests::giveBack, this, 0, &sent) != 0;
            broken_ = !owned_;
        }
        if (owned_) {
            broken_ = !writeAll();
            untold_ += requests_;
            unanswered_ += requests_;
        }
    }
    bytes_.clear();
    requests_ = 0;
    if (!broken_ && unanswered_ >= kMostUnanswered) {
        xcb_discard_reply(connection_, xcb_get_input_focus(connection_).sequence);
        xcb_flush(connection_);
        unanswered_ = 0;
    }
    return !broken_;
}

// The socket is the library's, set not to block; it is a socket, so a
// server gone makes an error here and not a signal.
bool FrameRequests::writeAll()
{
    std::size_t done = 0;
    while (done < bytes_.size()) {
        const ssize_t written = ::send(socket_, bytes_.data() + done, bytes_.size() - done, MSG_NOSIGNAL);
        if (written > 0) {
            done += static_cast<std::size_t>(written);
        } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd writable{socket_, POLLOUT, 0};
            ::poll(&writable, 1, -1);
        } else if (written == 0 || errno != EINTR) {
            return false;
        }
    }
    return true;
}

// A write through the library must hold a request: one that does nothing
// comes with the count of those written here.
void FrameRequests::tellLibrary()
{
    std::uint8_t noOperation[4] = {XCB_NO_OPERATION, 0, 0, 0};
    const std::uint16_t length = 1;
    std::memcpy(noOperation + 2, &length, sizeof length);
    iovec part{noOperation, sizeof noOperation};
    xcb_writev(connection_, &part, 1, untold_ + 1);
    untold_ = 0;
}

void FrameRequests::giveBack(void* closure)
{
    auto& self = *static_cast<FrameRequests*>(closure);
    if (self.untold_ > 0)
        self.tellLibrary();
    self.owned_ = false;
}

}  // namespace tavorine
