#include "pack/Interruption.h"

#include <atomic>
#include <csignal>

namespace tavorine {

namespace {

std::atomic<int> caught{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler stores into it");

extern "C" void noteSignal(int number) { caught.store(number); }

}  // namespace

void Interruption::catchSignals()
{
    for (const int number : {SIGINT, SIGTERM
#ifdef SIGHUP
                             ,
                             SIGHUP
#endif
         })
        std::signal(number, noteSignal);
#ifdef SIGXFSZ
    // Past a file-size limit a write then fails with an error, which the
    // work handles, instead of the process being killed mid-way.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

int Interruption::signal() { return caught.load(); }

void Interruption::note(int number) { caught.store(number); }

void Interruption::reset() { caught.store(0); }

}  // namespace tavorine
