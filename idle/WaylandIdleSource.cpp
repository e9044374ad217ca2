/*
 * Connects to the compositor, binds a seat and an idle protocol, and passes idle and resumed
 * events to an IdleListener. open() collects the globals in one round trip and gives up unless a
 * seat and at least one of the protocols turned up. watch() stores the listener, asks for a
 * notification and attaches the socket to Qt's loop. From then on readEvents() dispatches incoming
 * messages, which find their way back to the object through the static listener tables.
 */
#include "idle/WaylandIdleSource.h"

#include <cstring>
#include <wayland-client.h>
// Made by wayland-scanner in the build folder.
#include <ext-idle-notify-v1-client-protocol.h>
#include <idle-client-protocol.h>

namespace tavorine {

namespace {

WaylandIdleSource& sourceOf(void* data)
{
    return *static_cast<WaylandIdleSource*>(data);
}

// C callbacks cannot capture the object, so it travels as the data pointer given along with the
// table. Removed globals are ignored.
const wl_registry_listener registryListener = {
    [](void* data, wl_registry* registry, std::uint32_t id, const char* interface, std::uint32_t) {
        sourceOf(data).global(registry, id, interface);
    },
    [](void*, wl_registry*, std::uint32_t) {},
};

const ext_idle_notification_v1_listener notificationListener = {
    [](void* data, ext_idle_notification_v1*) { sourceOf(data).idled(); },
    [](void* data, ext_idle_notification_v1*) { sourceOf(data).resumed(); },
};

const org_kde_kwin_idle_timeout_listener kdeTimeoutListener = {
    [](void* data, org_kde_kwin_idle_timeout*) { sourceOf(data).idled(); },
    [](void* data, org_kde_kwin_idle_timeout*) { sourceOf(data).resumed(); },
};

}  // namespace

std::unique_ptr<WaylandIdleSource> WaylandIdleSource::open(std::function<void()> lost, std::string& problem)
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        problem = "cannot connect to the Wayland compositor";
        return nullptr;
    }
    // Owns the display from here on, so the failure returns below disconnect through the
    // destructor.
    std::unique_ptr<WaylandIdleSource> source(new WaylandIdleSource(display, std::move(lost)));
    source->registry_ = wl_display_get_registry(display);
    wl_registry_add_listener(source->registry_, &registryListener, source.get());
    // The registry announces its globals before the round trip's reply, so global() has run for
    // those present by the time this returns.
    if (wl_display_roundtrip(display) < 0) {
        problem = "the Wayland compositor did not answer";
        return nullptr;
    }
    if (!source->seat_ || (!source->notifier_ && !source->kdeIdle_)) {
        problem = "the Wayland compositor offers no idle notifications (ext-idle-notify-v1 or org_kde_kwin_idle)";
        return nullptr;
    }
    return source;
}

WaylandIdleSource::WaylandIdleSource(wl_display* display, std::function<void()> lost)
    : display_(display), lost_(std::move(lost))
{
}

// The notifier goes first, while its descriptor is still open; the protocol objects follow, and
// the connection they belong to goes last.
WaylandIdleSource::~WaylandIdleSource()
{
    socket_.reset();
    if (notification_)
        ext_idle_notification_v1_destroy(notification_);
    if (notifier_)
        ext_idle_notifier_v1_destroy(notifier_);
    if (kdeTimeout_)
        org_kde_kwin_idle_timeout_release(kdeTimeout_);
    if (kdeIdle_)
        org_kde_kwin_idle_destroy(kdeIdle_);
    if (seat_)
        wl_seat_destroy(seat_);
    if (registry_)
        wl_registry_destroy(registry_);
    wl_display_disconnect(display_);
}

// Binding at version 1 keeps a newer compositor from sending events that the listener tables have
// no entry for.
void WaylandIdleSource::global(wl_registry* registry, std::uint32_t id, const char* interface)
{
    // The first seat: idleness is the seat's.
    if (!seat_ && std::strcmp(interface, wl_seat_interface.name) == 0)
        seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, id, &wl_seat_interface, 1));
    else if (std::strcmp(interface, ext_idle_notifier_v1_interface.name) == 0)
        notifier_ = static_cast<ext_idle_notifier_v1*>(wl_registry_bind(registry, id, &ext_idle_notifier_v1_interface, 1));
    else if (std::strcmp(interface, org_kde_kwin_idle_interface.name) == 0)
        kdeIdle_ = static_cast<org_kde_kwin_idle*>(wl_registry_bind(registry, id, &org_kde_kwin_idle_interface, 1));
}

std::string WaylandIdleSource::name() const
{
    return notifier_ ? "the Wayland compositor's ext-idle-notify-v1" : "the Wayland compositor's org_kde_kwin_idle";
}

bool WaylandIdleSource::watch(std::chrono::milliseconds after, IdleListener& listener, std::string& problem)
{
    listener_ = &listener;
    // Milliseconds in 32 bits reach about 49.7 days; five minutes is 300000.
    const auto timeout = static_cast<std::uint32_t>(after.count());
    if (notifier_) {
        notification_ = ext_idle_notifier_v1_get_idle_notification(notifier_, timeout, seat_);
        ext_idle_notification_v1_add_listener(notification_, &notificationListener, this);
    } else {
        kdeTimeout_ = org_kde_kwin_idle_get_idle_timeout(kdeIdle_, seat_, timeout);
        org_kde_kwin_idle_timeout_add_listener(kdeTimeout_, &kdeTimeoutListener, this);
    }
    // Requests wait in the client's buffer until flushed; without this the compositor might not
    // learn of the watch while the loop sleeps.
    if (wl_display_flush(display_) < 0) {
        problem = "the Wayland compositor went away";
        return false;
    }
    socket_ = std::make_unique<QSocketNotifier>(wl_display_get_fd(display_), QSocketNotifier::Read);
    QObject::connect(socket_.get(), &QSocketNotifier::activated, [this] { readEvents(); });
    return true;
}

void WaylandIdleSource::readEvents()
{
    if (wl_display_dispatch(display_) < 0 || wl_display_flush(display_) < 0) {
        // A closed socket stays readable, so the notifier is switched off first; otherwise it
        // would keep firing and repeat lost_().
        socket_->setEnabled(false);
        lost_();
    }
}

}  // namespace tavorine
