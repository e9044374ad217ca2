#pragma once

#include <QImage>
#include <QPoint>
#include <cstddef>
#include <cstdint>
#include <xcb/xcb.h>

namespace tavorine {

// Whether pixels of this depth and visual take those of a Format_RGB32
// image as they stand: 32 bits a pixel, red, green and blue in the low
// three bytes, in this machine's byte order.
bool takesRgb32(xcb_connection_t* connection, std::uint8_t depth, xcb_visualid_t visual);

// The most bytes a request that puts pixels should carry on this connection.
std::size_t putImageBytes(xcb_connection_t* connection);

// Puts a 32-bit image at `at` in the drawable, one request per band of rows,
// each within `requestBytes`.
void putImage(xcb_connection_t* connection, xcb_drawable_t drawable, xcb_gcontext_t gc, std::uint8_t depth,
              const QImage& image, QPoint at, std::size_t requestBytes);

}  // namespace tavorine
