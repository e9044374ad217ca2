#pragma once

#include <QPointer>
#include <QWindow>
#include <functional>
#include <string>
#include <vector>

#include "desktop/InstanceLock.h"
#include "startup/System.h"

namespace tavorine {

class QtSystem : public System {
public:
    bool previousInstance() override;
    void setTitle(const std::string& title) override;
    std::string title() const override;
    void messageBox(const std::string& prompt, MessageStyle style = Plain) override;
    void showPointer(bool shown) override;
    void setScreenSaverActive(bool active) override;
    [[noreturn]] void endProcess() override;

    // The window whose pointer showPointer hides: the show's.
    void setPointerWindow(QWindow* window);
    // Whether the running show has been asked to stop. A message box over
    // the show lets the show window take the pointer meanwhile, and closes
    // once a move or a click there has stopped the show.
    void setShowStopped(std::function<bool()> stopped);
    // Runs, in order, just before the process ends: flush settings, stop music.
    void atEnd(std::function<void()> step);
    // The process is ending because of `signal`: once the steps have run, it
    // ends by that signal rather than with status 0.
    void setEndingSignal(int signal) { endingSignal_ = signal; }
    // In a host's window the show opens no window of its own, and the host
    // holds the input a message box would wait for: messages go to
    // standard error instead, and the show goes on.
    void sendMessagesToStandardError() { messagesToStandardError_ = true; }

private:
    void applyPointer();

    InstanceLock lock_;
    std::string title_;
    bool pointerShown_ = true;
    bool messagesToStandardError_ = false;
    int endingSignal_ = 0;
    QPointer<QWindow> pointerWindow_;
    std::function<bool()> showStopped_;
    std::vector<std::function<void()>> atEnd_;
};

}  // namespace tavorine
