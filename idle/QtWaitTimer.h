#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <functional>

#include "idle/core/WaitTimer.h"

namespace tavorine {

// The watcher's one timer on Qt's event loop: it runs only while the
// watcher waits out the idle time after an inhibitor's release.
class QtWaitTimer : public WaitTimer {
public:
    explicit QtWaitTimer(std::function<void()> fired);

    std::chrono::milliseconds now() const override;
    void start(std::chrono::milliseconds delay) override;
    void cancel() override;

private:
    QElapsedTimer clock_;
    QTimer timer_;
};

}  // namespace tavorine
