#include "desktop/TerminationSignals.h"

#include <csignal>
#include <cstdlib>
#include <initializer_list>
#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

namespace tavorine {

namespace {

// Well inside the two seconds a screen-saver host waits for.
constexpr long kGraceMilliseconds = 1500;

int pipeFds[2] = {-1, -1};
volatile std::sig_atomic_t deadlineArmed = 0;

extern "C" void onTerminatingSignal(int signal)
{
    const auto byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const auto written = ::write(pipeFds[1], &byte, 1);
    // Armed once: a second signal must not push the deadline back.
    if (!deadlineArmed) {
        deadlineArmed = 1;
        itimerval deadline{};
        deadline.it_value.tv_sec = kGraceMilliseconds / 1000;
        deadline.it_value.tv_usec = kGraceMilliseconds % 1000 * 1000;
        ::setitimer(ITIMER_REAL, &deadline, nullptr);
    }
}

}  // namespace

void installTerminationSignals()
{
    if (pipeFds[0] >= 0 || ::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    std::signal(SIGALRM, SIG_DFL);
    struct sigaction action {};
    action.sa_handler = onTerminatingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
    sigset_t unblocked;
    sigemptyset(&unblocked);
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGALRM})
        sigaddset(&unblocked, signal);
    sigprocmask(SIG_UNBLOCK, &unblocked, nullptr);
}

int terminationSignalDescriptor()
{
    return pipeFds[0];
}

void endBySignal(int signal)
{
    std::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    std::raise(signal);
    // Only a signal whose default is to go on gets here.
    std::_Exit(128 + signal);
}

}  // namespace tavorine
