/*
 * Moves the reaction to a termination signal out of signal context: the handler writes one byte,
 * and the notifier drains the pipe and runs the callback, so signals that pile up can share one
 * call.
 */
#include "idle/TerminationPipe.h"

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace tavorine {

namespace {

int writeEnd = -1;

void onTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(writeEnd, &byte, 1);
}

}  // namespace

TerminationPipe::TerminationPipe(std::function<void()> onSignal)
{
    int ends[2];
    // Non-blocking, so a full pipe cannot stall the handler and the draining read comes to an end;
    // close-on-exec keeps the pipe from the show.
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    writeEnd = ends[1];
    notifier_ = std::make_unique<QSocketNotifier>(ends[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [readEnd = ends[0], onSignal = std::move(onSignal)] {
        char bytes[16];
        while (::read(readEnd, bytes, sizeof bytes) > 0) {
        }
        onSignal();
    });
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

}  // namespace tavorine
