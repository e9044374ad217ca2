#include "desktop/XPixels.h"

#include <QSysInfo>
#include <algorithm>

namespace tavorine {

namespace {

// Small enough that the X server, which carries out one request at a time,
// never keeps another client waiting long behind a frame of the show.
constexpr std::size_t kLargestRequest = 256 << 10;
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

}  // namespace

bool takesRgb32(xcb_connection_t* connection, std::uint8_t depth, xcb_visualid_t visual)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const std::uint8_t order =
        QSysInfo::ByteOrder == QSysInfo::LittleEndian ? XCB_IMAGE_ORDER_LSB_FIRST : XCB_IMAGE_ORDER_MSB_FIRST;
    if (setup->image_byte_order != order || (depth != 24 && depth != 32))
        return false;
    bool wide = false;
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem > 0; xcb_format_next(&formats))
        if (formats.data->depth == depth)
            wide = formats.data->bits_per_pixel == 32;
    const xcb_visualtype_t* type = visualOf(connection, visual);
    return wide && type && type->red_mask == 0xff0000 && type->green_mask == 0xff00 && type->blue_mask == 0xff;
}

std::size_t putImageBytes(xcb_connection_t* connection)
{
    return std::min<std::size_t>(std::size_t(xcb_get_maximum_request_length(connection)) * 4, kLargestRequest);
}

void putImage(xcb_connection_t* connection, xcb_drawable_t drawable, xcb_gcontext_t gc, std::uint8_t depth,
              const QImage& image, QPoint at, std::size_t requestBytes)
{
    const std::size_t rowBytes = static_cast<std::size_t>(image.bytesPerLine());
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
