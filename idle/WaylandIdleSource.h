#pragma once

#include <QSocketNotifier>
#include <cstdint>
#include <functional>
#include <memory>

#include "idle/core/IdleSource.h"

struct wl_display;
struct wl_registry;
struct wl_seat;
struct ext_idle_notifier_v1;
struct ext_idle_notification_v1;
struct org_kde_kwin_idle;
struct org_kde_kwin_idle_timeout;

namespace tavorine {

// The compositor's idle notifications: ext-idle-notify-v1 where offered,
// else KDE's org_kde_kwin_idle (Plasma 5, sway 1.7). Both come on their
// own after the idle time and at the next input; both honour the
// idle-inhibit protocol, through which players hold the desktop awake.
class WaylandIdleSource : public IdleSource {
public:
    // Nothing when WAYLAND_DISPLAY names no compositor or it offers neither
    // protocol; lost is called should the compositor go away.
    static std::unique_ptr<WaylandIdleSource> open(std::function<void()> lost, std::string& problem);
    ~WaylandIdleSource() override;

    std::string name() const override;
    bool watch(std::chrono::milliseconds after, IdleListener& listener, std::string& problem) override;

    // Called back from the protocol's listeners.
    void idled() { listener_->userIdle(); }
    void resumed() { listener_->userActive(); }
    void global(wl_registry* registry, std::uint32_t id, const char* interface);

private:
    WaylandIdleSource(wl_display* display, std::function<void()> lost);
    void readEvents();

    wl_display* display_;
    std::function<void()> lost_;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    ext_idle_notifier_v1* notifier_ = nullptr;
    ext_idle_notification_v1* notification_ = nullptr;
    org_kde_kwin_idle* kdeIdle_ = nullptr;
    org_kde_kwin_idle_timeout* kdeTimeout_ = nullptr;
    IdleListener* listener_ = nullptr;
    std::unique_ptr<QSocketNotifier> socket_;
};

}  // namespace tavorine
