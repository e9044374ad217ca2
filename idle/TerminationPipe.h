#pragma once

#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace tavorine {

// SIGTERM, SIGINT and SIGHUP, turned into a call on the event loop: a
// handler writes to a pipe that the loop watches. The show inherits no
// blocked signals from the watcher, as it would with a signalfd.
class TerminationPipe {
public:
    explicit TerminationPipe(std::function<void()> onSignal);

private:
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace tavorine
