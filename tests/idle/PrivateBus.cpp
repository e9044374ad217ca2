/*
 * Starts a dbus-daemon as a child process, takes the bus address from the first line it prints,
 * and opens named connections to that address. When the program is not found or prints nothing
 * within 10 s, address_ stays empty and running() is false.
 */
#include "PrivateBus.h"

#include <QStandardPaths>

namespace tavorine {

PrivateBus::PrivateBus()
{
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        return;
    // With --nofork the daemon stays the very process that daemon_ holds, so the destructor's
    // terminate() reaches it.
    daemon_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                  QStringLiteral("--nopidfile"), QStringLiteral("--print-address")});
    if (daemon_.waitForReadyRead(10000))
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
}

PrivateBus::~PrivateBus()
{
    daemon_.terminate();
    daemon_.waitForFinished(5000);
}

QDBusConnection PrivateBus::connect(const QString& name)
{
    return QDBusConnection::connectToBus(address_, name);
}

void PrivateBus::disconnect(const QString& name)
{
    QDBusConnection::disconnectFromBus(name);
}

}  // namespace tavorine
