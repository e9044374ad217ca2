#include "desktop/ScreenPixels.h"

#include <QScreen>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <xcb/randr.h>
#include <xcb/xcb.h>

#include "desktop/XPixels.h"

namespace tavorine {

namespace {

// Qt keeps a screen's top-left corner in device pixels as it stands, and
// scales only its size: the monitor that starts there is the screen.
std::optional<QSize> fromXServer(const QScreen& screen)
{
    xcb_connection_t* connection = qtXConnection();
    if (!connection)
        return std::nullopt;
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(connection, &xcb_randr_id);
    if (!randr || !randr->present)
        return std::nullopt;
    const QPoint corner = screen.geometry().topLeft();
    std::optional<QSize> size;
    for (auto roots = xcb_setup_roots_iterator(xcb_get_setup(connection)); roots.rem > 0 && !size;
         xcb_screen_next(&roots)) {
        xcb_randr_get_monitors_reply_t* monitors = xcb_randr_get_monitors_reply(
            connection, xcb_randr_get_monitors(connection, roots.data->root, 1), nullptr);
        if (!monitors)
            continue;
        for (auto each = xcb_randr_get_monitors_monitors_iterator(monitors); each.rem > 0;
             xcb_randr_monitor_info_next(&each))
            if (each.data->x == corner.x() && each.data->y == corner.y())
                size = QSize(each.data->width, each.data->height);
        std::free(monitors);
    }
    return size;
}

}  // namespace

QSize screenDevicePixels(const QScreen& screen)
{
    if (const std::optional<QSize> size = fromXServer(screen))
        return *size;
    const QSize logical = screen.geometry().size();
    const double ratio = screen.devicePixelRatio();
    // A whole product is taken as it stands, not a hair below it.
    const auto whole = [ratio](int length) { return static_cast<int>(std::floor(length * ratio + 1e-6)); };
    return QSize(whole(logical.width()), whole(logical.height()));
}

}  // namespace tavorine
