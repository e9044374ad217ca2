/*
 * Brings a window from the scene it shows to the next one. showChanges() gets the scene from the
 * painter, offers it to the server through drawnByServer(), and falls back to paint(), which draws
 * into image_ and sends the pixels. Either path works from the difference to shown_ and from
 * damaged_, which are updated only after the frame is drawn. A frame drawn by the server leaves
 * image_ behind the window, so painted_ is cleared and the next painted frame starts in full.
 */
#include "desktop/XFrames.h"

#include <QPainter>
#include <cmath>
#include <cstdlib>

#include "desktop/HugePages.h"
#include "desktop/Trace.h"

namespace tavorine {

namespace {

// The device pixels of a logical region.
QRegion devicePixels(const QRegion& logical, double ratio)
{
    if (ratio == 1)
        return logical;
    QRegion device;
    // Rounds outwards so that no partly covered pixel is missed: at ratio 1.5, x 1 and width 1
    // span 1.5 to 3, which becomes pixels 1 and 2.
    for (const QRect& part : logical)
        device += QRectF(part.x() * ratio, part.y() * ratio, part.width() * ratio, part.height() * ratio)
                      .toAlignedRect();
    return device;
}

// The server draws one logical pixel as whole device pixels only.
bool whole(double ratio)
{
    return ratio >= 1 && std::floor(ratio) == ratio;
}

}  // namespace

std::unique_ptr<XFrames> XFrames::open(xcb_connection_t* connection, xcb_window_t window, ScenePainter& painter,
                                       std::string& problem)
{
    const auto attributes =
        xOwned(xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
    const auto geometry = xOwned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    if (!attributes || !geometry) {
        problem = "there is no X window " + xWindowName(window) + " to show in";
        return nullptr;
    }
    // An input-only window has no pixels, so it is turned down before its visual is looked up.
    const std::optional<XPixelFormat> format =
        attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY
            ? std::nullopt
            : pixelFormatOf(connection, geometry->depth, attributes->visual);
    if (!format) {
        problem = "X window " + xWindowName(window) + " has pixels of depth " + std::to_string(geometry->depth)
                  + " in a form the show cannot draw";
        return nullptr;
    }
    return std::unique_ptr<XFrames>(
        new XFrames(connection, window, *format, QSize(geometry->width, geometry->height), painter));
}

XFrames::XFrames(xcb_connection_t* connection, xcb_window_t window, const XPixelFormat& format, QSize size,
                 ScenePainter& painter)
    : connection_(connection),
      window_(window),
      format_(format),
      size_(size),
      painter_(painter),
      server_(connection, window, format),
      put_(xcb_generate_id(connection)),
      requestBytes_(putImageBytes(connection))
{
    const std::uint32_t noExposures = 0;
    xcb_create_gc(connection_, put_, window_, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
}

XFrames::~XFrames()
{
    xcb_free_gc(connection_, put_);
}

void XFrames::resize(QSize size)
{
    if (size == size_)
        return;
    size_ = size;
    // An image of the old size is no use, and with shownKnown_ false the next frame covers the
    // whole window.
    image_ = QImage();
    painted_ = false;
    shownKnown_ = false;
}

void XFrames::damage(const QRect& device)
{
    damaged_ += device & QRect(QPoint(0, 0), size_);
}

QRect XFrames::logicalArea(double ratio) const
{
    // Rounds up so the last partial pixel is covered: 1001 device pixels at ratio 2 need 501
    // logical ones.
    return QRect(0, 0, static_cast<int>(std::ceil(size_.width() / ratio)),
                 static_cast<int>(std::ceil(size_.height() / ratio)));
}

void XFrames::showChanges(double ratio)
{
    lastDrawn_ = Drawn::Nothing;
    if (size_.isEmpty())
        return;
    const Scene next = painter_.scene(ratio);
    // An equal scene is still drawn when the window has lost pixels.
    if (shownKnown_ && next == shown_ && damaged_.isEmpty())
        return;
    if (!drawnByServer(next, ratio)) {
        paint(next, ratio);
        xcb_flush(connection_);
    }
    damaged_ = QRegion();
    shown_ = next;
    shownKnown_ = true;
}

// A frame of a transition is drawn from bands kept from frame to frame;
// anything else, and what the window lost, from the region that covers it.
bool XFrames::drawnByServer(const Scene& next, double ratio)
{
    if (!whole(ratio) || !next.notice.isEmpty())
        return false;
    const int frameWidth = static_cast<int>(ratio);
    const QRect window(QPoint(0, 0), size_);
    bool drawn;
    if (shownKnown_ && damaged_.isEmpty() && changedBands(shown_, next, frameWidth, bands_)) {
        int kept = 0;
        // Clips the bands to the window and closes the gaps in place; kept never passes i, so no
        // unread band is overwritten.
        for (int i = 0; i < bands_.count; ++i)
            if (const QRect band = bands_.rect[i] & window; !band.isEmpty())
                bands_.rect[kept++] = band;
        bands_.count = kept;
        drawn = server_.draw(bands_.begin(), bands_.end(), next, painter_.opaqueImage(), frameWidth);
    } else {
        // Starts from the whole window, which stands when it is not known what the window shows.
        QRegion region(window);
        if (shownKnown_) {
            const FrameUpdate update = frameUpdate(shown_, next, logicalArea(ratio), ratio);
            // What a slide moves is copied anew from the picture.
            region = devicePixels(update.offset.isNull() ? update.repaint : QRegion(update.scrolled), ratio) & window;
            region += damaged_;
        }
        drawn = server_.draw(region.begin(), region.end(), next, painter_.opaqueImage(), frameWidth);
    }
    // Nothing has been recorded yet, so the caller can still paint the same scene against the old
    // shown_ and damaged_.
    if (!drawn)
        return false;
    painted_ = false;
    lastDrawn_ = Drawn::ByServer;
    Trace::instance().paint();
    return true;
}

void XFrames::paint(const Scene& next, double ratio)
{
    if (image_.isNull()) {
        image_ = imageInHugePages(size_, format_.image);
        image_.setDevicePixelRatio(ratio);
    }
    // A changed ratio alters what every logical pixel covers, so the old contents cannot be built
    // upon.
    if (image_.devicePixelRatio() != ratio) {
        image_.setDevicePixelRatio(ratio);
        painted_ = false;
    }
    const QRect area = logicalArea(ratio);
    QRegion region(area);
    QRegion sent = devicePixels(region, ratio);
    if (painted_ && shownKnown_) {
        const FrameUpdate update = frameUpdate(shown_, next, area, ratio);
        region = update.repaint + update.scrolled;
        // Damage is sent but not repainted, because image_ still holds those pixels; scrolled
        // parts are repainted, as image_ is not shifted here.
        sent = devicePixels(region, ratio) + damaged_;
    }
    if (!region.isEmpty()) {
        QPainter painter(&image_);
        painter_.paint(painter, region, next, area, ratio);
    }
    const QRect bounds = image_.rect();
    // Rounding outwards can reach past the image, so each part is cut to its bounds before it is
    // copied.
    for (const QRect& part : sent) {
        const QRect device = part & bounds;
        if (!device.isEmpty())
            putImage(connection_, window_, put_, format_.depth, image_.copy(device), device.topLeft(), requestBytes_);
    }
    painted_ = true;
    lastDrawn_ = Drawn::Painted;
}

}  // namespace tavorine
