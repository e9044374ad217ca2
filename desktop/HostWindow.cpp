#include "desktop/HostWindow.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QSysInfo>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <poll.h>

#include "desktop/HugePages.h"
#include "desktop/XPixels.h"

namespace tavorine {

namespace {

constexpr int kSmallest = 3;
constexpr std::chrono::milliseconds kGrowth(500);
constexpr std::uint8_t kBadWindow = 3;
constexpr std::uint8_t kBadDrawable = 9;

template <typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
Owned<Reply> owned(Reply* reply)
{
    return Owned<Reply>(reply, &std::free);
}

std::string windowName(xcb_window_t window)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", window);
    return text;
}

xcb_screen_t* screenNumber(xcb_connection_t* connection, int number)
{
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; screens.rem > 0; xcb_screen_next(&screens), ++i)
        if (i == number)
            return screens.data;
    return nullptr;
}

}  // namespace

struct HostWindow::Opened {
    xcb_connection_t* connection;
    xcb_window_t window;
    std::uint8_t depth;
    QSize size;
    bool viewable;
};

std::unique_ptr<HostWindow> HostWindow::open(const ShowTarget& target, ScenePainter& painter,
                                             std::function<void()> gone, std::string& problem)
{
    int number = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &number);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        problem = "cannot reach the X display to draw into the host's window";
        return nullptr;
    }
    const xcb_screen_t* screen = screenNumber(connection, number);
    const xcb_window_t window = target.kind == ShowTarget::Kind::RootWindow ? (screen ? screen->root : 0)
                                                                            : target.windowId;
    const auto fail = [&](std::string why) {
        problem = std::move(why);
        xcb_disconnect(connection);
        return nullptr;
    };
    const auto attributes =
        owned(xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
    const auto geometry = owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    if (!attributes || !geometry)
        return fail("there is no X window " + windowName(window) + " to show in");
    if (attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY
        || !takesRgb32(connection, geometry->depth, attributes->visual))
        return fail("X window " + windowName(window) + " has pixels of depth " + std::to_string(geometry->depth)
                    + " in a form the show cannot draw");
    // Only this connection's own selection changes: the host keeps its own.
    const std::uint32_t events = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    const auto refused =
        owned(xcb_request_check(connection, xcb_change_window_attributes_checked(connection, window,
                                                                                  XCB_CW_EVENT_MASK, &events)));
    if (refused)
        return fail("X window " + windowName(window) + " went away before the show could start");
    const Opened opened{connection, window, geometry->depth, QSize(geometry->width, geometry->height),
                        attributes->map_state == XCB_MAP_STATE_VIEWABLE};
    return std::unique_ptr<HostWindow>(new HostWindow(opened, painter, std::move(gone)));
}

HostWindow::HostWindow(const Opened& opened, ScenePainter& painter, std::function<void()> gone)
    : connection_(opened.connection),
      window_(opened.window),
      depth_(opened.depth),
      gc_(xcb_generate_id(connection_)),
      requestBytes_(putImageBytes(connection_)),
      ratio_(QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->devicePixelRatio() : 1.0),
      painter_(painter),
      gone_(std::move(gone)),
      viewable_(opened.viewable)
{
    // Copies within the window report what they could not copy, as
    // GraphicsExpose events, which are drawn anew.
    const std::uint32_t exposures = 1;
    xcb_create_gc(connection_, gc_, window_, XCB_GC_GRAPHICS_EXPOSURES, &exposures);
    resize(opened.size);
    notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { takeEvents(); });
    xcb_flush(connection_);
}

HostWindow::~HostWindow()
{
    notifier_.reset();
    xcb_disconnect(connection_);
}

void HostWindow::present()
{
    const auto deadline = std::chrono::steady_clock::now() + kGrowth;
    pollfd connection{xcb_get_file_descriptor(connection_), POLLIN, 0};
    for (auto now = std::chrono::steady_clock::now();
         (size_.width() < kSmallest || size_.height() < kSmallest) && now < deadline;
         now = std::chrono::steady_clock::now()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        ::poll(&connection, 1, static_cast<int>(left.count()));
        takeEvents();
    }
}

void HostWindow::takeEvents()
{
    while (const auto event = owned(xcb_poll_for_event(connection_)))
        handle(*event);
    // A connection the X server closed cannot come back.
    if (xcb_connection_has_error(connection_))
        gone_();
}

void HostWindow::handle(const xcb_generic_event_t& event)
{
    switch (event.response_type & 0x7f) {
    case 0: {
        const auto& error = reinterpret_cast<const xcb_generic_error_t&>(event);
        if ((error.error_code == kBadWindow || error.error_code == kBadDrawable) && error.resource_id == window_)
            gone_();
        break;
    }
    case XCB_EXPOSE: {
        const auto& expose = reinterpret_cast<const xcb_expose_event_t&>(event);
        viewable_ = true;
        damage(expose.x, expose.y, expose.width, expose.height);
        break;
    }
    case XCB_GRAPHICS_EXPOSURE: {
        const auto& expose = reinterpret_cast<const xcb_graphics_exposure_event_t&>(event);
        damage(expose.x, expose.y, expose.width, expose.height);
        break;
    }
    case XCB_CONFIGURE_NOTIFY: {
        const auto& configure = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
        if (configure.window == window_)
            resize(QSize(configure.width, configure.height));
        break;
    }
    case XCB_UNMAP_NOTIFY:
        viewable_ = false;
        break;
    case XCB_DESTROY_NOTIFY:
        if (reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window == window_)
            gone_();
        break;
    }
}

void HostWindow::damage(int x, int y, int width, int height)
{
    damaged_ += QRectF(x / ratio_, y / ratio_, width / ratio_, height / ratio_).toAlignedRect();
}

void HostWindow::resize(QSize size)
{
    if (size == size_)
        return;
    size_ = size;
    frame_ = imageInHugePages(size_, QImage::Format_RGB32);
    frame_.setDevicePixelRatio(ratio_);
    shownKnown_ = false;
}

QRect HostWindow::logicalArea() const
{
    return QRect(0, 0, static_cast<int>(std::ceil(size_.width() / ratio_)),
                 static_cast<int>(std::ceil(size_.height() / ratio_)));
}

void HostWindow::showChanges()
{
    // Replies and writes can leave events in the connection's queue, where
    // the socket no longer tells of them.
    while (const auto event = owned(xcb_poll_for_queued_event(connection_)))
        handle(*event);
    if (!viewable_ || frame_.isNull())
        return;
    const Scene next = painter_.scene(ratio_);
    if (shownKnown_ && next == shown_ && damaged_.isEmpty())
        return;
    const QRect area = logicalArea();
    FrameUpdate update = shownKnown_ ? frameUpdate(shown_, next, area, ratio_) : FrameUpdate{{}, {}, QRegion(area)};
    // Pixels the host lost must not be copied elsewhere.
    if (!update.offset.isNull() && (damaged_.intersects(update.scrolled) || !scroll(update)))
        update.repaint += update.scrolled;
    update.repaint += damaged_ & area;
    damaged_ = QRegion();
    if (!update.repaint.isEmpty()) {
        QPainter painter(&frame_);
        painter_.paint(painter, update.repaint, next, area, ratio_);
    }
    for (const QRect& part : update.repaint)
        send(QRectF(part.x() * ratio_, part.y() * ratio_, part.width() * ratio_, part.height() * ratio_)
                 .toAlignedRect()
             & frame_.rect());
    xcb_flush(connection_);
    shown_ = next;
    shownKnown_ = true;
}

// Moves the pixels a slide keeps within the window, in the X server.
bool HostWindow::scroll(const FrameUpdate& update)
{
    const double dx = update.offset.x() * ratio_;
    const double dy = update.offset.y() * ratio_;
    if (dx != std::round(dx) || dy != std::round(dy))
        return false;
    const QRect moved = update.scrolled.translated(update.offset) & update.scrolled;
    const QRect to = QRectF(moved.x() * ratio_, moved.y() * ratio_, moved.width() * ratio_, moved.height() * ratio_)
                         .toRect();
    const QRect from = to.translated(-static_cast<int>(dx), -static_cast<int>(dy));
    xcb_copy_area(connection_, window_, window_, gc_, static_cast<std::int16_t>(from.x()),
                  static_cast<std::int16_t>(from.y()), static_cast<std::int16_t>(to.x()),
                  static_cast<std::int16_t>(to.y()), static_cast<std::uint16_t>(to.width()),
                  static_cast<std::uint16_t>(to.height()));
    return true;
}

void HostWindow::send(const QRect& device)
{
    if (!device.isEmpty())
        putImage(connection_, window_, gc_, depth_, frame_.copy(device), device.topLeft(), requestBytes_);
}

}  // namespace tavorine
