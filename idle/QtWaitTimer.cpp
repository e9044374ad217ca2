/*
 * Gives the watcher a clock that counts milliseconds from construction and a single-shot timer on
 * Qt's event loop; starting it again replaces the pending delay.
 */
#include "idle/QtWaitTimer.h"

namespace tavorine {

QtWaitTimer::QtWaitTimer(std::function<void()> fired)
{
    clock_.start();
    timer_.setSingleShot(true);
    // Qt's default coarse timer may fire some percent early or late.
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, std::move(fired));
}

std::chrono::milliseconds QtWaitTimer::now() const
{
    return std::chrono::milliseconds(clock_.elapsed());
}

void QtWaitTimer::start(std::chrono::milliseconds delay)
{
    timer_.start(delay);
}

void QtWaitTimer::cancel()
{
    timer_.stop();
}

}  // namespace tavorine
