#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "idle/core/Hindrance.h"
#include "idle/core/IdleWatcher.h"
#include "idle/core/ShowRunner.h"
#include "idle/core/WaitTimer.h"
#include "idle/core/WatcherLog.h"

namespace tavorine {

// The watcher among fakes that write what it asks of them into one
// transcript: "start", "stop", "timer 2000", "cancel".
class WatcherRig : public ShowRunner, public WaitTimer, public WatcherLog {
public:
    class FakeHindrance : public Hindrance {
    public:
        FakeHindrance(Kind kind, std::string name) : kind_(kind), name_(std::move(name)) {}
        Kind kind() const override { return kind_; }
        bool active() const override { return active_; }
        std::string describe() const override { return name_; }
        bool active_ = false;

    private:
        Kind kind_;
        std::string name_;
    };

    explicit WatcherRig(std::chrono::milliseconds idleTime = std::chrono::seconds(60));

    // Time passes; the timer fires when it falls due.
    void advance(std::chrono::milliseconds by);
    void setInhibitor(bool active);
    void setDesktopScreenSaver(bool active);
    // The transcript since the last call, lines joined by ", ".
    std::string take();

    bool start(std::string& problem) override;
    void stop() override;
    std::chrono::milliseconds now() const override { return now_; }
    void start(std::chrono::milliseconds delay) override;
    void cancel() override;
    void note(const std::string& text) override { notes.push_back(text); }
    void warn(const std::string& text) override { transcript_.push_back("warn " + text); }

    bool failStart = false;
    std::vector<std::string> notes;
    FakeHindrance inhibitor{Hindrance::Kind::Inhibitor, "a film"};
    FakeHindrance screenSaver{Hindrance::Kind::DesktopScreenSaver, "the lock"};
    IdleWatcher watcher;

private:
    std::vector<std::string> transcript_;
    std::chrono::milliseconds now_{1000000};
    std::chrono::milliseconds due_{-1};
};

}  // namespace tavorine
