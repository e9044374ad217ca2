#pragma once

#include <QSocketNotifier>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "idle/core/Hindrance.h"
#include "idle/core/IdleSource.h"

struct xcb_connection_t;

namespace tavorine {

// The X server's IDLETIME counter (the SYNC extension), watched by two
// alarms that the server raises itself: one as the counter passes the idle
// time, one as input brings it back below. Waiting costs no wake-up. Also
// the X server's own screen saver (MIT-SCREEN-SAVER), which xss-lock and
// light-locker lock with: while it is on, no show is started.
class XSyncIdleSource : public IdleSource {
public:
    // Nothing when there is no X display or it has no IDLETIME counter;
    // lost is called should the X server go away.
    static std::unique_ptr<XSyncIdleSource> open(std::function<void()> lost, std::string& problem);
    ~XSyncIdleSource() override;

    std::string name() const override;
    bool watch(std::chrono::milliseconds after, IdleListener& listener, std::string& problem) override;

    // The X server's own screen saver timeout in seconds (xset s); 0 off.
    int screenSaverTimeout() const;

    // The X server's screen saver as a hindrance, followed from now on;
    // changed is called as it comes on or goes off.
    const Hindrance& followScreenSaver(std::function<void()> changed);

private:
    XSyncIdleSource(xcb_connection_t* connection, std::uint32_t counter, std::function<void()> lost);
    std::optional<std::int64_t> idleTime() const;
    bool createAlarm(std::uint32_t alarm, std::int64_t value, int testType);
    void readEvents();

    xcb_connection_t* connection_;
    std::uint32_t counter_;
    std::function<void()> lost_;
    std::uint8_t alarmEvent_ = 0;
    std::uint32_t idleAlarm_ = 0;
    std::uint32_t activeAlarm_ = 0;
    IdleListener* listener_ = nullptr;
    std::unique_ptr<QSocketNotifier> notifier_;

    class ServerScreenSaver : public Hindrance {
    public:
        Kind kind() const override { return Kind::DesktopScreenSaver; }
        bool active() const override { return on; }
        std::string describe() const override { return "the X server's screen saver"; }
        bool on = false;
    };
    ServerScreenSaver screenSaver_;
    std::uint8_t screenSaverEvent_ = 0;
    std::function<void()> screenSaverChanged_;
};

}  // namespace tavorine
