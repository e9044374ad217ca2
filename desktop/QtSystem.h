#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "desktop/InstanceLock.h"
#include "desktop/ScreenSaverInhibitor.h"
#include "startup/System.h"

namespace tavorine {

class QtSystem : public System {
public:
    QtSystem();
    ~QtSystem() override;

    bool previousInstance() override;
    void setTitle(const std::string& title) override;
    std::string title() const override;
    void messageBox(const std::string& prompt, MessageStyle style = Plain) override;
    void showPointer(bool shown) override;
    void setScreenSaverActive(bool active) override;
    [[noreturn]] void endProcess() override;

    // The window whose pointer showPointer hides.
    void setPointerWindow(QWidget* window);
    // Runs, in order, just before the process ends: flush settings, stop music.
    void atEnd(std::function<void()> step);

private:
    void applyPointer();

    InstanceLock lock_;
    std::string title_;
    bool pointerShown_ = true;
    QPointer<QWidget> pointerWindow_;
    std::vector<std::unique_ptr<ScreenSaverInhibitor>> inhibitors_;
    std::vector<std::function<void()>> atEnd_;
};

}  // namespace tavorine
