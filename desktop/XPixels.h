#pragma once

#include <QImage>
#include <QPoint>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <xcb/xcb.h>

namespace tavorine {

// A reply or an event from the X server, freed when it goes.
template <typename Reply>
using XOwned = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
XOwned<Reply> xOwned(Reply* reply)
{
    return XOwned<Reply>(reply, &std::free);
}

// Qt's own connection to the X server; null off X.
xcb_connection_t* qtXConnection();

// A window's number as X tools write it: 0x1fffff.
std::string xWindowName(xcb_window_t window);

// How a drawable's pixels are laid out, as an image format the show can
// convert its pictures to, and the pixel values of its two colours.
struct XPixelFormat {
    std::uint8_t depth;
    QImage::Format image;
    std::uint32_t black;
    std::uint32_t maskFrame;
};

// The layout of pixels of this depth and visual: true colour of 32, 24, 16
// or 15 bits whose bytes lie in this machine's order. None for any other
// (a palette, an order of bytes the server would have us swap).
std::optional<XPixelFormat> pixelFormatOf(xcb_connection_t* connection, std::uint8_t depth, xcb_visualid_t visual);

// The most bytes a request that puts pixels should carry on this connection.
std::size_t putImageBytes(xcb_connection_t* connection);

// Puts an image whose pixels are already in the drawable's layout at `at`,
// one request per band of rows, each within `requestBytes`.
void putImage(xcb_connection_t* connection, xcb_drawable_t drawable, xcb_gcontext_t gc, std::uint8_t depth,
              const QImage& image, QPoint at, std::size_t requestBytes);

}  // namespace tavorine
