#include "desktop/SignalWatcher.h"

#include <unistd.h>

#include "desktop/TerminationSignals.h"

namespace tavorine {

SignalWatcher::SignalWatcher(std::function<void()> onSignal) : onSignal_(std::move(onSignal))
{
    const int fd = terminationSignalDescriptor();
    if (fd < 0)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, this, [this, fd] {
        char byte;
        while (::read(fd, &byte, 1) > 0) {
        }
        onSignal_();
    });
}

}  // namespace tavorine
