/*
 * Shows the pictures in an X window that belongs to another program, or in the root window, over
 * an xcb connection of its own. open checks the window and builds the frames before any HostWindow
 * exists; present then gives a tiny window time to grow. Events arrive through the socket
 * notifier, or from the queue at each showChanges, and both ways end in handle, which passes sizes
 * and damage to frames_ and reports a lost window through gone_.
 */
#include "desktop/HostWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <poll.h>

namespace tavorine {

namespace {

constexpr int kSmallest = 3;
constexpr std::chrono::milliseconds kGrowth(500);
constexpr std::uint8_t kBadWindow = 3;
constexpr std::uint8_t kBadDrawable = 9;

xcb_screen_t* screenNumber(xcb_connection_t* connection, int number)
{
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // The display name's screen part picks the root: ":0.1" gives number 1, the second screen. A
    // number past the last one yields null.
    for (int i = 0; screens.rem > 0; xcb_screen_next(&screens), ++i)
        if (i == number)
            return screens.data;
    return nullptr;
}

}  // namespace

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
    // Without a matching screen the id is 0, which names no window, so the checks below refuse it.
    const xcb_window_t window = target.kind == ShowTarget::Kind::RootWindow ? (screen ? screen->root : 0)
                                                                            : target.windowId;
    // Takes the text by value because one caller passes problem itself. Each failure from here on
    // must close the connection, which nothing owns until the HostWindow is made.
    const auto fail = [&](std::string why) {
        problem = std::move(why);
        xcb_disconnect(connection);
        return nullptr;
    };
    // Selected before the window's size is read, so that no change of size
    // falls between the two. Only this connection's own selection changes:
    // the host keeps its own.
    const std::uint32_t events = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    const auto refused =
        xOwned(xcb_request_check(connection, xcb_change_window_attributes_checked(connection, window,
                                                                                  XCB_CW_EVENT_MASK, &events)));
    // Also tells whether the window is on screen already: a mapped window need not send an expose
    // event to say so.
    const auto attributes =
        xOwned(xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
    if (refused || !attributes)
        return fail("there is no X window " + xWindowName(window) + " to show in");
    std::unique_ptr<XFrames> frames = XFrames::open(connection, window, painter, problem);
    if (!frames)
        return fail(problem);
    return std::unique_ptr<HostWindow>(new HostWindow(connection, window, std::move(frames),
                                                      attributes->map_state == XCB_MAP_STATE_VIEWABLE,
                                                      std::move(gone)));
}

HostWindow::HostWindow(xcb_connection_t* connection, xcb_window_t window, std::unique_ptr<XFrames> frames,
                       bool viewable, std::function<void()> gone)
    : connection_(connection),
      window_(window),
      frames_(std::move(frames)),
      ratio_(QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->devicePixelRatio() : 1.0),
      viewable_(viewable),
      gone_(std::move(gone))
{
    notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { takeEvents(); });
    xcb_flush(connection_);
}

HostWindow::~HostWindow()
{
    // The notifier goes first, as it watches the connection's descriptor, and the frames go before
    // the connection they were opened on.
    notifier_.reset();
    frames_.reset();
    xcb_disconnect(connection_);
}

// Waits up to half a second for the window to reach 3 by 3 pixels, as a host may create it tiny
// and size it later. A configure event taken in the loop brings the new size to frames_. When the
// time is up it returns, whatever the size.
void HostWindow::present()
{
    const auto deadline = std::chrono::steady_clock::now() + kGrowth;
    pollfd connection{xcb_get_file_descriptor(connection_), POLLIN, 0};
    const auto tooSmall = [this] {
        return frames_->size().width() < kSmallest || frames_->size().height() < kSmallest;
    };
    for (auto now = std::chrono::steady_clock::now(); tooSmall() && now < deadline;
         now = std::chrono::steady_clock::now()) {
        // Rounded up: with 0.4 ms left, rounding down would make poll return at once and the loop
        // spin until the deadline.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        ::poll(&connection, 1, static_cast<int>(left.count()));
        takeEvents();
    }
}

// gone_ runs from inside this function, which goes on using connection_ afterwards, so it must not
// destroy this object. It can also be called more than once for a single loss, as for a destroy
// event and then a closed connection.
void HostWindow::takeEvents()
{
    while (const auto event = xOwned(xcb_poll_for_event(connection_)))
        handle(*event);
    // A connection the X server closed cannot come back.
    if (xcb_connection_has_error(connection_))
        gone_();
}

void HostWindow::handle(const xcb_generic_event_t& event)
{
    // The top bit only marks an event sent by another client: a configure event, type 22, then
    // arrives as 150 and is handled alike.
    switch (event.response_type & 0x7f) {
    // Type 0 is an error from an earlier unchecked request. Only one that names the host's window
    // means it is gone; others are dropped.
    case 0: {
        const auto& error = reinterpret_cast<const xcb_generic_error_t&>(event);
        if ((error.error_code == kBadWindow || error.error_code == kBadDrawable) && error.resource_id == window_)
            gone_();
        break;
    }
    case XCB_EXPOSE: {
        const auto& expose = reinterpret_cast<const xcb_expose_event_t&>(event);
        // Map events are not looked at; an exposure is what starts drawing again after an unmap.
        viewable_ = true;
        frames_->damage(QRect(expose.x, expose.y, expose.width, expose.height));
        break;
    }
    case XCB_CONFIGURE_NOTIFY: {
        const auto& configure = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
        if (configure.window == window_)
            frames_->resize(QSize(configure.width, configure.height));
        break;
    }
    case XCB_UNMAP_NOTIFY:
        // showChanges draws nothing from now on, though it still takes events.
        viewable_ = false;
        break;
    case XCB_DESTROY_NOTIFY:
        if (reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window == window_)
            gone_();
        break;
    }
}

bool HostWindow::showChanges()
{
    // Replies and writes can leave events in the connection's queue, where
    // the socket no longer tells of them.
    bool took = false;
    // Handled before drawing, so a resize or an unmap already queued counts for this frame. This
    // call reads only the queue, never the socket.
    while (const auto event = xOwned(xcb_poll_for_queued_event(connection_))) {
        handle(*event);
        took = true;
    }
    if (viewable_)
        frames_->showChanges(ratio_);
    // Tells the caller whether any event was handled, not whether anything was drawn.
    return took;
}

}  // namespace tavorine
