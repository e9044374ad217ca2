/*
 * Learns from GNOME's compositor when the user goes idle and comes back. watch() sets up the idle
 * watch, whose firing calls userIdle() and requests a user-active watch; that one's firing calls
 * userActive(). The two ids kept here tell the firings apart, and the idle watch stays in place
 * for the next round.
 */
#include "idle/MutterIdleSource.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QTimer>

namespace tavorine {

namespace {

const QString kService = QStringLiteral("org.gnome.Mutter.IdleMonitor");
const QString kPath = QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core");
const QString kInterface = QStringLiteral("org.gnome.Mutter.IdleMonitor");

QDBusMessage monitorCall(const QString& method)
{
    return QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
}

}  // namespace

// The registration test comes first so that a missing service gives a plain message and a null
// result instead of failed calls later.
std::unique_ptr<MutterIdleSource> MutterIdleSource::open(QDBusConnection bus, std::function<void()> lost, std::string& problem)
{
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(kService)) {
        problem = "no org.gnome.Mutter.IdleMonitor on the session bus";
        return nullptr;
    }
    return std::unique_ptr<MutterIdleSource>(new MutterIdleSource(bus, std::move(lost)));
}

MutterIdleSource::MutterIdleSource(QDBusConnection bus, std::function<void()> lost)
    : bus_(bus), lost_(std::move(lost)), owner_(kService, bus, QDBusServiceWatcher::WatchForUnregistration)
{
    // Watches belong to the service instance that made them, so once it leaves the bus the owner
    // of this source is told through lost_.
    connect(&owner_, &QDBusServiceWatcher::serviceUnregistered, this, [this] { lost_(); });
}

std::string MutterIdleSource::name() const
{
    return "GNOME's org.gnome.Mutter.IdleMonitor";
}

// Uses blocking calls, so a failure is known on return. The listener is kept by pointer and must
// outlive this source's use of it.
bool MutterIdleSource::watch(std::chrono::milliseconds after, IdleListener& listener, std::string& problem)
{
    listener_ = &listener;
    // Connected before the watch is added, so that a firing straight afterwards is not lost.
    if (!bus_.connect(kService, kPath, kInterface, QStringLiteral("WatchFired"), this, SLOT(watchFired(uint)))) {
        problem = "cannot follow org.gnome.Mutter.IdleMonitor's watches";
        return false;
    }
    QDBusMessage add = monitorCall(QStringLiteral("AddIdleWatch"));
    // The cast fixes the D-Bus type as an unsigned 64-bit number.
    add << static_cast<qulonglong>(after.count());
    const QDBusReply<uint> added = bus_.call(add);
    if (!added.isValid()) {
        problem = "org.gnome.Mutter.IdleMonitor refused an idle watch: " + added.error().message().toStdString();
        return false;
    }
    idleWatch_ = added.value();
    // Already idle that long: the watch fires only after the next input.
    const QDBusReply<qulonglong> idleTime = bus_.call(monitorCall(QStringLiteral("GetIdletime")));
    // With a wait of 600000 ms and an idle time of 900000 ms, the user counts as idle now. If the
    // idle time cannot be read, only the watch itself will tell.
    if (idleTime.isValid() && idleTime.value() >= static_cast<qulonglong>(after.count())) {
        addUserActiveWatch();
        // Put off to the event loop so that the listener is not called before watch() has
        // returned; with this as context, it is dropped if the source is destroyed first.
        QTimer::singleShot(0, this, [this] { listener_->userIdle(); });
    }
    return true;
}

// Asks without blocking; the id is known only once the reply is in. On an error activeWatch_ keeps
// its value.
void MutterIdleSource::addUserActiveWatch()
{
    auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(monitorCall(QStringLiteral("AddUserActiveWatch"))), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        const QDBusPendingReply<uint> reply = *call;
        if (reply.isValid())
            activeWatch_ = reply.value();
        call->deleteLater();
    });
}

// Ids that match neither watch are ignored.
void MutterIdleSource::watchFired(uint id)
{
    if (id == idleWatch_) {
        // Requested before the listener runs, so that the listener's work does not delay noticing
        // the next input.
        addUserActiveWatch();
        listener_->userIdle();
    } else if (id != 0 && id == activeWatch_) {
        // A user-active watch fires once, so its id is forgotten; 0 stands for none pending, which
        // is why 0 is ruled out above.
        activeWatch_ = 0;
        listener_->userActive();
    }
}

}  // namespace tavorine
