/*
 * Runs the show as a child process, one at a time, and reports its start and its end through the
 * Events callbacks. stop() asks it to end and arms a timer that kills it if it does not; the
 * finished handler disarms the timer and describes the end in words.
 */
#include "idle/ShowProcess.h"

#include <csignal>
#include <string>
#include <sys/prctl.h>

namespace tavorine {

namespace {

std::string signalName(int signal)
{
    switch (signal) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    case SIGKILL: return "SIGKILL";
    default: return "signal " + std::to_string(signal);
    }
}

}  // namespace

ShowProcess::ShowProcess(QString program, Events events) : program_(std::move(program)), events_(std::move(events))
{
    process_.setProgram(program_);
    process_.setArguments({QStringLiteral("/s")});
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
    process_.setInputChannelMode(QProcess::ForwardedInputChannel);
    // Runs in the child between fork and exec. The kernel then sends the show SIGTERM when its
    // parent dies, so it is not left running alone.
    process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    killTimer_.setSingleShot(true);
    killTimer_.setInterval(2500);
    QObject::connect(&killTimer_, &QTimer::timeout, [this] { process_.kill(); });
    QObject::connect(&process_, &QProcess::finished, [this](int code, QProcess::ExitStatus status) {
        // Stopped first, or a leftover timeout could kill a show started soon afterwards.
        killTimer_.stop();
        // A show that ends by a signal re-raises it, so a stop of ours reads
        // "ended by SIGTERM"; Qt gives the signal as the code of such an end.
        events_.ended(status == QProcess::NormalExit ? "exit code " + std::to_string(code)
                                                     : "ended by " + signalName(code));
    });
}

ShowProcess::~ShowProcess()
{
    // Destroying a running QProcess kills it and can emit finished; the handler must not run while
    // this object is being torn down.
    process_.disconnect();
}

// Waits without a time limit until the program runs or fails to start. A failed start fills in
// problem and calls neither started nor ended.
bool ShowProcess::start(std::string& problem)
{
    process_.start();
    if (process_.waitForStarted(-1)) {
        events_.started();
        return true;
    }
    problem = (program_ + QStringLiteral(": ") + process_.errorString()).toStdString();
    return false;
}

// Returns at once; the end is reported later by the handler. The show has 2.5 seconds to finish,
// and another call in that time begins the wait anew.
void ShowProcess::stop()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    killTimer_.start();
}

}  // namespace tavorine
