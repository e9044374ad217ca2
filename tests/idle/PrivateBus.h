#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>

namespace tavorine {

// A session bus of the test's own, from a dbus-daemon it starts and ends;
// connect() makes one more peer on it, as another program would be.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();

    bool running() const { return !address_.isEmpty(); }
    QDBusConnection connect(const QString& name);
    static void disconnect(const QString& name);

private:
    QProcess daemon_;
    QString address_;
};

}  // namespace tavorine
