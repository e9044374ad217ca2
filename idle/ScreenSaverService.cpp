/*
 * Offers the screen saver interface on the session bus and keeps its callers' inhibitors. claim()
 * must succeed before setActive() has any effect. Calls from the bus change the inhibitor list, a
 * watcher drops those of callers that disconnect, and the Events callbacks pass on changes. When
 * the name is lost, all this state is cleared.
 */
#include "idle/ScreenSaverService.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace tavorine {

namespace {

const QString kName = QStringLiteral("org.freedesktop.ScreenSaver");

}  // namespace

ScreenSaverService::ScreenSaverService(QDBusConnection bus, Events events)
    : bus_(bus), events_(std::move(events)), callers_(QString(), bus, QDBusServiceWatcher::WatchForUnregistration)
{
    connect(&callers_, &QDBusServiceWatcher::serviceUnregistered, this, &ScreenSaverService::callerLeft);
}

// Registers the objects before the name, so that a caller that sees the name appear finds them
// there. If the name is not obtained, they are withdrawn again.
bool ScreenSaverService::claim()
{
    if (!bus_.isConnected())
        return false;
    // Both paths are in use: most callers take the first, older ones the second.
    for (const QString& path : {QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("/ScreenSaver")})
        bus_.registerObject(path, this, QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportScriptableSignals);
    // Not queueing means the answer is final: either the name is ours now or another service keeps
    // it.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        bus_.interface()->registerService(kName, QDBusConnectionInterface::DontQueueService,
                                          QDBusConnectionInterface::AllowReplacement);
    owned_ = reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered;
    if (owned_) {
        connect(bus_.interface(), &QDBusConnectionInterface::serviceUnregistered, this, &ScreenSaverService::nameLost);
    } else {
        bus_.unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
        bus_.unregisterObject(QStringLiteral("/ScreenSaver"));
    }
    return owned_;
}

uint ScreenSaverService::Inhibit(const QString& application, const QString& reason)
{
    // The caller's unique bus name, available only while a D-Bus call is being handled. It
    // identifies who holds an inhibitor, whatever application name is given.
    const QString caller = message().service();
    // Checked before the new inhibitor is added, so a caller is put under watch once, with its
    // first.
    if (!inhibitors_.heldBy(caller.toStdString()))
        callers_.addWatchedService(caller);
    const uint cookie = inhibitors_.inhibit(caller.toStdString(), application.toStdString(), reason.toStdString());
    // A caller that left before its call was handled is gone already.
    if (!bus_.interface()->isServiceRegistered(caller))
        callerLeft(caller);
    else
        events_.inhibitorsChanged();
    return cookie;
}

void ScreenSaverService::UnInhibit(uint cookie)
{
    const QString caller = message().service();
    // Caller and cookie must both match, so one program cannot release another's inhibitor; it
    // gets an error reply and nothing changes.
    if (!inhibitors_.uninhibit(caller.toStdString(), cookie)) {
        sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("no inhibitor %1 of yours").arg(cookie));
        return;
    }
    // The watch ends with the caller's last inhibitor; while others remain, its departure still
    // has to be noticed.
    if (!inhibitors_.heldBy(caller.toStdString()))
        callers_.removeWatchedService(caller);
    events_.inhibitorsChanged();
}

bool ScreenSaverService::GetActive()
{
    // The timer's validity doubles as the active flag, so the flag and the start time cannot
    // disagree.
    return activeSince_.isValid();
}

uint ScreenSaverService::GetActiveTime()
{
    // Whole seconds, rounded down: 59999 ms gives 59.
    return activeSince_.isValid() ? static_cast<uint>(activeSince_.elapsed() / 1000) : 0;
}

void ScreenSaverService::SimulateUserActivity()
{
    events_.userActivity();
}

void ScreenSaverService::setActive(bool active)
{
    // Repeating the current state sends no second signal, and without the name nothing is
    // announced.
    if (active == activeSince_.isValid() || !owned_)
        return;
    if (active)
        activeSince_.start();
    else
        activeSince_.invalidate();
    emit ActiveChanged(active);
}

// Reached from the watcher and from Inhibit(). The event is sent only if the list reports that the
// caller's departure changed something.
void ScreenSaverService::callerLeft(const QString& caller)
{
    callers_.removeWatchedService(caller);
    if (inhibitors_.callerLeft(caller.toStdString()))
        events_.inhibitorsChanged();
}

void ScreenSaverService::nameLost(const QString& name)
{
    // The bus interface reports other names lost by this connection too, and a second report for
    // this one has nothing left to undo.
    if (name != kName || !owned_)
        return;
    owned_ = false;
    activeSince_.invalidate();
    // Cleared before the callbacks run, so that they already see an empty list. The callers are no
    // longer watched, as their departure now concerns nobody here.
    inhibitors_ = ScreenSaverInhibitors();
    callers_.setWatchedServices({});
    events_.inhibitorsChanged();
    events_.lost();
}

}  // namespace tavorine
