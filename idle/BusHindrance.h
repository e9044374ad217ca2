#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <vector>

#include "idle/core/Hindrance.h"

namespace tavorine {

// What a desktop's service says of its inhibitors, or of its screen saver
// being on: a method that answers yes or no, asked again at each of the
// service's signals that tell of a change.
struct BusQuery {
    Hindrance::Kind kind;
    const char* what;  // "GNOME's session manager"
    const char* service;
    const char* path;
    const char* interface;
    const char* method;
    QVariantList arguments;
    QStringList changeSignals;
};

// The queries of GNOME, Cinnamon, MATE, Plasma and Xfce.
std::vector<BusQuery> desktopQueries();

// One query, followed while its service is on the bus and owned by another
// connection than this one.
class BusHindrance : public QObject, public Hindrance {
    Q_OBJECT

public:
    // changed is called whenever active() may have changed; followed when
    // the service appears, with its name, for --verbose.
    BusHindrance(QDBusConnection bus, BusQuery query, std::function<void()> changed,
                 std::function<void(const char*)> followed);

    Kind kind() const override { return query_.kind; }
    bool active() const override { return active_; }
    std::string describe() const override;

private Q_SLOTS:
    void signalled(const QDBusMessage& message);

private:
    void ownerChanged(const QString& owner);
    void ask();
    void setActive(bool active);

    QDBusConnection bus_;
    BusQuery query_;
    std::function<void()> changed_;
    std::function<void(const char*)> followed_;
    QDBusServiceWatcher watcher_;
    QString owner_;
    bool active_ = false;
};

}  // namespace tavorine
