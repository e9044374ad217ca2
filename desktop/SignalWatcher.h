#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace tavorine {

// Turns the termination signals that installTerminationSignals() catches
// into a call on the event loop's thread, with the first signal's number, so
// an idle tool that ends the show with a signal gets the same clean end as a
// mouse move. A signal that came before the watcher was made is acted on as
// soon as the loop runs.
class SignalWatcher : public QObject {
public:
    explicit SignalWatcher(std::function<void(int)> onSignal);

private:
    std::function<void(int)> onSignal_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace tavorine
