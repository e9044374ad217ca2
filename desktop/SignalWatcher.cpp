/*
 * Waits on the signal pipe with a socket notifier and hands the callback one signal number for
 * each wake-up.
 */
#include "desktop/SignalWatcher.h"

#include <unistd.h>

#include "desktop/TerminationSignals.h"

namespace tavorine {

SignalWatcher::SignalWatcher(std::function<void(int)> onSignal) : onSignal_(std::move(onSignal))
{
    const int fd = terminationSignalDescriptor();
    if (fd < 0)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, this, [this, fd] {
        unsigned char byte = 0;
        int first = 0;
        // Empties the non-blocking pipe, or the notifier would fire again; only the first signal
        // of a batch is kept.
        while (::read(fd, &byte, 1) > 0)
            if (!first)
                first = byte;
        if (first)
            onSignal_(first);
    });
}

}  // namespace tavorine
