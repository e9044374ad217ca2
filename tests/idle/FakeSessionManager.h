#pragma once

#include <QDBusObjectPath>
#include <QMetaType>
#include <QObject>

namespace tavorine {

// GNOME's session manager as far as its inhibitors go: IsInhibited(flags)
// and the signals of a change.
class FakeSessionManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.SessionManager")

public:
    FakeSessionManager() { qRegisterMetaType<QDBusObjectPath>(); }

    uint inhibitedFlags = 0;

public Q_SLOTS:
    Q_SCRIPTABLE bool IsInhibited(uint flags) { return (inhibitedFlags & flags) != 0; }

Q_SIGNALS:
    Q_SCRIPTABLE void InhibitorAdded(const QDBusObjectPath& inhibitor);
    Q_SCRIPTABLE void InhibitorRemoved(const QDBusObjectPath& inhibitor);
};

}  // namespace tavorine
