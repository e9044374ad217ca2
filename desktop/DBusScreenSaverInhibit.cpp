/*
 * Holds off the desktop's screen saver over the session bus: the service answers a request with a
 * cookie, and handing that cookie back ends the hold. A flag pairs the two calls, so repeating
 * either does nothing.
 */
#include "desktop/DBusScreenSaverInhibit.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <memory>

namespace tavorine {

namespace {

const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
constexpr int kTimeoutMs = 1000;

std::unique_ptr<QDBusInterface> screenSaver()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(kService))
        return nullptr;
    auto iface = std::make_unique<QDBusInterface>(kService, QStringLiteral("/org/freedesktop/ScreenSaver"), kService, bus);
    // Calls through this interface block; this caps each wait at one second.
    iface->setTimeout(kTimeoutMs);
    return iface;
}

}  // namespace

void DBusScreenSaverInhibit::inhibit()
{
    if (held_)
        return;
    auto iface = screenSaver();
    if (!iface)
        return;
    const QDBusReply<std::uint32_t> reply =
        iface->call(QStringLiteral("Inhibit"), QStringLiteral("Tavorine"), QStringLiteral("A picture show is running"));
    // An error or a timeout leaves held_ false, so a later inhibit asks again.
    if (reply.isValid()) {
        cookie_ = reply.value();
        held_ = true;
    }
}

void DBusScreenSaverInhibit::release()
{
    if (!held_)
        return;
    // Cleared whether or not the service can still be reached, so inhibit can ask anew.
    held_ = false;
    if (auto iface = screenSaver())
        iface->call(QStringLiteral("UnInhibit"), cookie_);
}

}  // namespace tavorine
