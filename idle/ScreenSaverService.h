#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusServiceWatcher>
#include <QElapsedTimer>
#include <QObject>
#include <functional>

#include "idle/core/ScreenSaverInhibitors.h"

namespace tavorine {

// org.freedesktop.ScreenSaver, where no one else on the session bus offers
// it: browsers and players take their inhibitors here. Each inhibitor is
// kept until its caller releases it or leaves the bus. The name is held
// allowing replacement, so a desktop's own service that starts later and
// asks for it takes it over; the inhibitors kept here then go with it.
class ScreenSaverService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    struct Events {
        std::function<void()> inhibitorsChanged;
        std::function<void()> userActivity;  // SimulateUserActivity
        std::function<void()> lost;          // another service took the name
    };

    ScreenSaverService(QDBusConnection bus, Events events);

    // True when the name was free and is now ours.
    bool claim();
    const ScreenSaverInhibitors& inhibitors() const { return inhibitors_; }
    // The show started or ended: ActiveChanged.
    void setActive(bool active);

public Q_SLOTS:
    Q_SCRIPTABLE uint Inhibit(const QString& application, const QString& reason);
    Q_SCRIPTABLE void UnInhibit(uint cookie);
    Q_SCRIPTABLE bool GetActive();
    Q_SCRIPTABLE uint GetActiveTime();
    Q_SCRIPTABLE void SimulateUserActivity();

Q_SIGNALS:
    Q_SCRIPTABLE void ActiveChanged(bool active);

private:
    void callerLeft(const QString& caller);
    void nameLost(const QString& name);

    QDBusConnection bus_;
    Events events_;
    ScreenSaverInhibitors inhibitors_;
    QDBusServiceWatcher callers_;
    QElapsedTimer activeSince_;
    bool owned_ = false;
};

}  // namespace tavorine
