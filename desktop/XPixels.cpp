/*
 * Finds how a drawable's pixels are laid out and sends images in that layout. pixelFormatOf()
 * looks up the visual and the bits per pixel in the connection's setup data, then matches them
 * with the table of layouts that Qt has an image format for. putImage() expects an image already
 * in that format and splits it into requests no larger than the size putImageBytes() gives, as far
 * as whole rows allow.
 */
#include "desktop/XPixels.h"

#include <QColor>
#include <QGuiApplication>
#include <QSysInfo>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "desktop/ScenePainter.h"

namespace tavorine {

namespace {

// Small enough that the X server, which carries out one request at a time,
// never keeps another client waiting long behind a frame of the show.
constexpr std::size_t kLargestRequest = 256 << 10;
// Taken off a request's size before the rest is shared out among rows.
constexpr std::size_t kPutImageHeader = 24;

const xcb_visualtype_t* visualOf(xcb_connection_t* connection, xcb_visualid_t id)
{
    for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection)); screens.rem > 0;
         xcb_screen_next(&screens))
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem > 0; xcb_depth_next(&depths))
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem > 0;
                 xcb_visualtype_next(&visuals))
                if (visuals.data->visual_id == id)
                    return visuals.data;
    return nullptr;
}

// Bits a pixel of this depth takes; 0 unless its rows are padded to 32
// bits, as an image's are.
int bitsPerPixel(xcb_connection_t* connection, std::uint8_t depth)
{
    for (auto formats = xcb_setup_pixmap_formats_iterator(xcb_get_setup(connection)); formats.rem > 0;
         xcb_format_next(&formats))
        if (formats.data->depth == depth)
            return formats.data->scanline_pad == 32 ? formats.data->bits_per_pixel : 0;
    return 0;
}

// Bits per pixel and the three colour masks, all of which must match a visual for `image` to be
// used.
struct Layout {
    int bits;
    std::uint32_t red, green, blue;
    QImage::Format image;
};

// In this machine's byte order, which the server's must match.
constexpr Layout kLayouts[] = {
    {32, 0xff0000, 0xff00, 0xff, QImage::Format_RGB32},
    {32, 0xff, 0xff00, 0xff0000, QImage::Format_RGBX8888},
    {24, 0xff0000, 0xff00, 0xff, QImage::Format_BGR888},
    {24, 0xff, 0xff00, 0xff0000, QImage::Format_RGB888},
    {16, 0xf800, 0x7e0, 0x1f, QImage::Format_RGB16},
    {16, 0x7c00, 0x3e0, 0x1f, QImage::Format_RGB555},
};

// The colour as the image format holds it, kept to the drawable's depth: at
// depth 32 the top byte, which the visual leaves out, is an opaque alpha.
std::uint32_t pixelOf(QRgb colour, QImage::Format format, std::uint8_t depth)
{
    // Lets Qt do the packing by converting a single pixel, so the value agrees with converted
    // pictures.
    QImage one(1, 1, QImage::Format_RGB32);
    one.setPixel(0, 0, colour);
    const QImage converted = one.convertToFormat(format);
    std::uint32_t value = 0;
    std::memcpy(&value, converted.constBits(), static_cast<std::size_t>(converted.depth() / 8));
    // Black in Format_RGB32 is 0xff000000, which depth 24 cuts to 0 and depth 32 keeps. Depth 32
    // needs its own case, since shifting a 32-bit value by 32 is undefined.
    return depth >= 32 ? value : value & ((std::uint32_t(1) << depth) - 1);
}

}  // namespace

xcb_connection_t* qtXConnection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

std::string xWindowName(xcb_window_t window)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", window);
    return text;
}

std::optional<XPixelFormat> pixelFormatOf(xcb_connection_t* connection, std::uint8_t depth, xcb_visualid_t visual)
{
    const std::uint8_t order =
        QSysInfo::ByteOrder == QSysInfo::LittleEndian ? XCB_IMAGE_ORDER_LSB_FIRST : XCB_IMAGE_ORDER_MSB_FIRST;
    const xcb_visualtype_t* type = visualOf(connection, visual);
    // Pixels are sent as they lie in memory, so a server with the other byte order is refused, as
    // is a visual that is unknown or not true colour.
    if (xcb_get_setup(connection)->image_byte_order != order || !type
        || type->_class != XCB_VISUAL_CLASS_TRUE_COLOR)
        return std::nullopt;
    // A result of 0 matches no layout, so an unknown depth or other row padding ends in nullopt.
    const int bits = bitsPerPixel(connection, depth);
    for (const Layout& layout : kLayouts)
        if (layout.bits == bits && layout.red == type->red_mask && layout.green == type->green_mask
            && layout.blue == type->blue_mask)
            return XPixelFormat{depth, layout.image, pixelOf(qRgb(0, 0, 0), layout.image, depth),
                                pixelOf(kMaskFrameRgb, layout.image, depth)};
    return std::nullopt;
}

std::size_t putImageBytes(xcb_connection_t* connection)
{
    // The server's limit counts units of four bytes: 65535 units are 262140 bytes, just under the
    // cap of 262144.
    return std::min<std::size_t>(std::size_t(xcb_get_maximum_request_length(connection)) * 4, kLargestRequest);
}

void putImage(xcb_connection_t* connection, xcb_drawable_t drawable, xcb_gcontext_t gc, std::uint8_t depth,
              const QImage& image, QPoint at, std::size_t requestBytes)
{
    const std::size_t rowBytes = static_cast<std::size_t>(image.bytesPerLine());
    // A 32-bit image 1920 wide has rows of 7680 bytes, so a request of 262144 holds 34 of them,
    // and 1080 rows take 32 requests, the last with 26. At least one row is sent each time, or the
    // loop would never advance.
    const int rowsPerRequest = static_cast<int>(std::max<std::size_t>(1, (requestBytes - kPutImageHeader) / rowBytes));
    for (int y = 0; y < image.height(); y += rowsPerRequest) {
        const int rows = std::min(rowsPerRequest, image.height() - y);
        xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, gc, static_cast<std::uint16_t>(image.width()),
                      static_cast<std::uint16_t>(rows), static_cast<std::int16_t>(at.x()),
                      static_cast<std::int16_t>(at.y() + y), 0, depth, static_cast<std::uint32_t>(rows * rowBytes),
                      image.constScanLine(y));
    }
}

}  // namespace tavorine
