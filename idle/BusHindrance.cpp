/*
 * Follows one yes-or-no question to a desktop service over D-Bus and keeps the latest answer as
 * the active flag. A change of owner or one of the service's change signals leads to ask(), whose
 * reply arrives later and goes through setActive(), which reports real changes only. While the
 * service has no owner, or this very connection owns it, nothing is asked and the flag is false.
 */
#include "idle/BusHindrance.h"

#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>

namespace tavorine {

using Kind = Hindrance::Kind;

std::vector<BusQuery> desktopQueries()
{
    const QStringList activeChanged = {QStringLiteral("ActiveChanged")};
    // GNOME's session manager's flag for "idle"; Cinnamon's and MATE's
    // session managers answer under the same name.
    constexpr uint kIdleFlag = 8;
    // Plasma's policies: interrupting the session, changing the screen's settings.
    constexpr uint kInterruptSessionOrScreen = 1 | 4;
    // D-Bus arguments are typed, so the flags above are declared uint to be sent as unsigned; the
    // Plasma mask is 1 | 4 = 5, covering both policies in one call.
    return {
        {Kind::Inhibitor, "the session manager (GNOME, Cinnamon, MATE)", "org.gnome.SessionManager",
         "/org/gnome/SessionManager", "org.gnome.SessionManager", "IsInhibited", {kIdleFlag},
         {QStringLiteral("InhibitorAdded"), QStringLiteral("InhibitorRemoved")}},
        {Kind::Inhibitor, "Plasma's power management", "org.kde.Solid.PowerManagement.PolicyAgent",
         "/org/kde/Solid/PowerManagement/PolicyAgent", "org.kde.Solid.PowerManagement.PolicyAgent", "HasInhibition",
         {kInterruptSessionOrScreen}, {QStringLiteral("InhibitionsChanged")}},
        {Kind::Inhibitor, "the power manager (Xfce, Plasma)", "org.freedesktop.PowerManagement",
         "/org/freedesktop/PowerManagement/Inhibit", "org.freedesktop.PowerManagement.Inhibit", "HasInhibit", {},
         {QStringLiteral("HasInhibitChanged")}},
        {Kind::DesktopScreenSaver, "the desktop's org.freedesktop.ScreenSaver", "org.freedesktop.ScreenSaver",
         "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver", "GetActive", {}, activeChanged},
        {Kind::DesktopScreenSaver, "GNOME's screen shield", "org.gnome.ScreenSaver", "/org/gnome/ScreenSaver",
         "org.gnome.ScreenSaver", "GetActive", {}, activeChanged},
        {Kind::DesktopScreenSaver, "Cinnamon's screen saver", "org.cinnamon.ScreenSaver", "/org/cinnamon/ScreenSaver",
         "org.cinnamon.ScreenSaver", "GetActive", {}, activeChanged},
        {Kind::DesktopScreenSaver, "MATE's screen saver", "org.mate.ScreenSaver", "/org/mate/ScreenSaver",
         "org.mate.ScreenSaver", "GetActive", {}, activeChanged},
    };
}

// The watcher is built from query_ rather than from the moved-from parameter, which works because
// query_ is declared before it. The followed callback may already run in here, but changed does
// not: the flag starts false and answers come only later.
BusHindrance::BusHindrance(QDBusConnection bus, BusQuery query, std::function<void()> changed,
                           std::function<void(const char*)> followed)
    : bus_(bus), query_(std::move(query)), changed_(std::move(changed)), followed_(std::move(followed)),
      watcher_(QString::fromLatin1(query_.service), bus, QDBusServiceWatcher::WatchForOwnerChange)
{
    // Without a bus there is nothing to follow, and the object stays inactive for good.
    if (!bus_.isConnected())
        return;
    // The signals are subscribed by well-known name, so the subscriptions need no renewal when the
    // service restarts.
    for (const QString& name : query_.changeSignals)
        bus_.connect(QString::fromLatin1(query_.service), QString::fromLatin1(query_.path),
                     QString::fromLatin1(query_.interface), name, this, SLOT(signalled(QDBusMessage)));
    connect(&watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& owner) { ownerChanged(owner); });
    // The watcher reports only changes from now on, so a service that is already running has to be
    // looked up. Asking after the watcher is connected leaves no gap in which a new owner could be
    // missed.
    const QDBusReply<QString> owner = bus_.interface()->serviceOwner(QString::fromLatin1(query_.service));
    if (owner.isValid())
        ownerChanged(owner.value());
}

std::string BusHindrance::describe() const
{
    return query_.what;
}

// The signal's own arguments are ignored, so signals of differing signatures can share this slot;
// the method's answer is what counts.
void BusHindrance::signalled(const QDBusMessage&)
{
    ask();
}

void BusHindrance::ownerChanged(const QString& owner)
{
    // Our own service is the show, not the desktop's.
    owner_ = owner == bus_.baseService() ? QString() : owner;
    // An empty owner means the service left the bus or is ours. Whatever it held back is released
    // at once, without waiting for a reply.
    if (owner_.isEmpty()) {
        setActive(false);
        return;
    }
    followed_(query_.what);
    ask();
}

// Sends the query without blocking. After a direct change from one owner to another, the old flag
// stands until the new owner has answered.
void BusHindrance::ask()
{
    if (owner_.isEmpty())
        return;
    // Addressing the unique name instead of the service name ties the call to the owner known now,
    // and does not make the bus start an activatable service.
    QDBusMessage call = QDBusMessage::createMethodCall(owner_, QString::fromLatin1(query_.path),
                                                       QString::fromLatin1(query_.interface),
                                                       QString::fromLatin1(query_.method));
    call.setArguments(query_.arguments);
    auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    // The owner is captured at the time of asking. If it has changed by the time the reply comes,
    // the answer belongs to a departed service and is dropped.
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, asked = owner_](QDBusPendingCallWatcher* reply) {
        const QDBusPendingReply<bool> answer = *reply;
        // A service that cannot answer holds nothing back.
        if (asked == owner_)
            setActive(answer.isValid() && answer.value());
        reply->deleteLater();
    });
}

// Repeated equal answers stop here, so several signals in a row with the same result cause at most
// one callback.
void BusHindrance::setActive(bool active)
{
    if (active == active_)
        return;
    // Stored before the callback, which can then read the new value through active().
    active_ = active;
    changed_();
}

}  // namespace tavorine
