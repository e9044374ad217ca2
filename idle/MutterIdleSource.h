#pragma once

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>
#include <functional>
#include <memory>

#include "idle/core/IdleSource.h"

namespace tavorine {

// GNOME's compositor, on X11 and Wayland alike: org.gnome.Mutter.IdleMonitor
// on the session bus, with an idle watch that fires after the idle time and
// a user-active watch, added anew after each idle period, that fires at the
// next input.
class MutterIdleSource : public QObject, public IdleSource {
    Q_OBJECT

public:
    // Nothing when no one offers the monitor on the bus.
    static std::unique_ptr<MutterIdleSource> open(QDBusConnection bus, std::function<void()> lost, std::string& problem);

    std::string name() const override;
    bool watch(std::chrono::milliseconds after, IdleListener& listener, std::string& problem) override;

private Q_SLOTS:
    void watchFired(uint id);

private:
    MutterIdleSource(QDBusConnection bus, std::function<void()> lost);
    void addUserActiveWatch();

    QDBusConnection bus_;
    std::function<void()> lost_;
    QDBusServiceWatcher owner_;
    IdleListener* listener_ = nullptr;
    uint idleWatch_ = 0;
    uint activeWatch_ = 0;
};

}  // namespace tavorine
