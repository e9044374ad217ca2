#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace tavorine {

// Turns SIGTERM, SIGINT and SIGHUP into a call on the event loop's thread,
// so an idle tool that ends the show with a signal gets the same clean end
// as a mouse move.
class SignalWatcher : public QObject {
public:
    explicit SignalWatcher(std::function<void()> onSignal);
    ~SignalWatcher() override;

private:
    std::function<void()> onSignal_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace tavorine
