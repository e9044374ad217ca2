#pragma once

#include <optional>
#include <string>
#include <vector>

#include "fakes/Transcript.h"
#include "startup/System.h"

namespace tavorine::fakes {

// Records what the program asks of the system. endProcess returns, so the
// caller goes on; a test checks what it did after, if anything.
class FakeSystem : public System {
public:
    struct Message {
        std::string prompt;
        MessageStyle style;
    };

    explicit FakeSystem(Transcript& transcript);

    void setPreviousInstance(bool running) { previousInstance_ = running; }
    bool previousInstance() override;

    void setTitle(const std::string& title) override;
    std::string title() const override { return title_; }

    void messageBox(const std::string& prompt, MessageStyle style) override;
    const std::vector<Message>& messages() const { return messages_; }

    void showPointer(bool shown) override;
    // Empty until first told.
    std::optional<bool> pointerShown() const { return pointerShown_; }

    void setScreenSaverActive(bool active) override;
    std::optional<bool> screenSaverActive() const { return screenSaverActive_; }

    void endProcess() override;
    int endProcessCalls() const { return endProcessCalls_; }

private:
    Transcript& transcript_;
    bool previousInstance_ = false;
    std::string title_;
    std::vector<Message> messages_;
    std::optional<bool> pointerShown_;
    std::optional<bool> screenSaverActive_;
    int endProcessCalls_ = 0;
};

}  // namespace tavorine::fakes
