#include "desktop/ServerFrames.h"

#include <cstdlib>

namespace tavorine {

namespace {

xcb_gcontext_t newGc(xcb_connection_t* connection, xcb_window_t window, std::uint32_t foreground)
{
    const xcb_gcontext_t gc = xcb_generate_id(connection);
    // Copies come from a pixmap, whose pixels are always there.
    const std::uint32_t values[] = {foreground, 0};
    xcb_create_gc(connection, gc, window, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, values);
    return gc;
}

}  // namespace

ServerFrames::ServerFrames(xcb_connection_t* connection, xcb_window_t window, const XPixelFormat& format)
    : connection_(connection),
      requests_(connection),
      window_(window),
      format_(format),
      copy_(newGc(connection, window, 0)),
      black_{newGc(connection, window, format.black), {}},
      frame_{newGc(connection, window, format.maskFrame), {}}
{
}

ServerFrames::~ServerFrames()
{
    if (pixmap_)
        xcb_free_pixmap(connection_, pixmap_);
    for (const xcb_gcontext_t gc : {copy_, black_.gc, frame_.gc})
        xcb_free_gc(connection_, gc);
    xcb_flush(connection_);
}

bool ServerFrames::send(const QImage& picture, int number)
{
    // A picture the server refused is not offered again at every frame.
    if (number == pictureNumber_)
        return pixmap_ != 0;
    if (pixmap_)
        xcb_free_pixmap(connection_, pixmap_);
    pixmap_ = 0;
    pictureNumber_ = number;
    if (picture.isNull())
        return false;
    const xcb_pixmap_t pixmap = xcb_generate_id(connection_);
    // Checked: a picture too large for the server's memory is refused here,
    // not found missing at every frame.
    xcb_generic_error_t* refused = xcb_request_check(
        connection_, xcb_create_pixmap_checked(connection_, format_.depth, pixmap, window_,
                                               static_cast<std::uint16_t>(picture.width()),
                                               static_cast<std::uint16_t>(picture.height())));
    if (refused) {
        std::free(refused);
        return false;
    }
    putImage(connection_, pixmap, copy_, format_.depth,
             picture.format() == format_.image ? picture : picture.convertToFormat(format_.image), QPoint(0, 0),
             putImageBytes(connection_));
    pixmap_ = pixmap;
    return true;
}

void ServerFrames::fill(xcb_gcontext_t gc, std::vector<xcb_rectangle_t>& areas)
{
    requests_.fillRectangles(window_, gc, areas);
    areas.clear();
}

void ServerFrames::add(std::vector<xcb_rectangle_t>& areas, const QRect& area)
{
    if (!area.isEmpty())
        areas.push_back({static_cast<std::int16_t>(area.x()), static_cast<std::int16_t>(area.y()),
                         static_cast<std::uint16_t>(area.width()), static_cast<std::uint16_t>(area.height())});
}

// Each colour is one request for the whole frame: first the black beside the
// picture and the picture itself, which do not overlap, then the mask over
// the picture, then its frame over the mask. Parts drawn twice come out the
// same.
bool ServerFrames::draw(const QRect* begin, const QRect* end, const Scene& scene, const QImage& picture,
                        int frameWidth)
{
    if (!scene.picture.isEmpty() && !send(picture, scene.pictureNumber))
        return false;
    const QRect& mask = scene.mask;
    const bool framed = mask.width() >= 3 * frameWidth && mask.height() >= 3 * frameWidth;
    const QRect inside = mask.adjusted(frameWidth, frameWidth, -frameWidth, -frameWidth);
    QRect frame[4];
    const int frameBands = framed ? ringBands(mask, inside, frame) : 0;
    for (const QRect* each = begin; each != end; ++each) {
        const QRect& part = *each;
        const QRect shown = part & scene.picture;
        QRect beside[4];
        for (int i = 0, count = ringBands(part, shown, beside); i < count; ++i)
            add(black_.areas, beside[i]);
        if (!shown.isEmpty()) {
            const QPoint from = shown.topLeft() - scene.picture.topLeft();
            requests_.copyArea(pixmap_, window_, copy_, static_cast<std::int16_t>(from.x()),
                               static_cast<std::int16_t>(from.y()), static_cast<std::int16_t>(shown.x()),
                               static_cast<std::int16_t>(shown.y()), static_cast<std::uint16_t>(shown.width()),
                               static_cast<std::uint16_t>(shown.height()));
        }
        if (!mask.intersects(part))
            continue;
        add(maskBlack_, mask & part);
        // Beyond the picture the mask lies on black, frame and all.
        for (int i = 0; i < frameBands; ++i)
            add(frame_.areas, frame[i] & part & scene.picture);
    }
    fill(black_.gc, black_.areas);
    fill(black_.gc, maskBlack_);
    fill(frame_.gc, frame_.areas);
    requests_.write();
    return true;
}

}  // namespace tavorine
