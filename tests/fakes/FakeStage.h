#pragma once

#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "fakes/FakeClock.h"
#include "fakes/Transcript.h"
#include "show/Element.h"
#include "show/Stage.h"

namespace tavorine::fakes {

// A stage without a window. Every change to the picture ("pic") and the mask
// goes to the transcript as "pic.Left = -4800", "mask.show" and the like,
// every pass of the pump as "pump" or "wait". Each pass moves the clock on,
// so the show's pacing runs in fake time.
class FakeStage : public Stage, private ElementObserver {
public:
    static constexpr float kDefaultScreenWidth = 28800;  // 1920 pixels
    static constexpr float kDefaultScreenHeight = 21600;  // 1080 pixels
    static constexpr long kDefaultPumpLimit = 10'000'000;
    static constexpr FakeClock::Duration kDefaultPassDuration =
        std::chrono::duration<std::int64_t, std::ratio<1, 600>>(1);

    FakeStage(Transcript& transcript, FakeClock& clock);

    void setScreenSize(float width, float height);
    float screenWidth() const override { return screenWidth_; }
    float screenHeight() const override { return screenHeight_; }

    Element& picture() override { return picture_; }
    Element& mask() override { return mask_; }

    void showMainWindow() override;
    int mainWindowShows() const { return mainWindowShows_; }

    // Pictures the stage can load, sizes in twips; any other path fails with
    // "no such file".
    void addPicture(const std::string& path, float width, float height);
    void addUnreadablePicture(const std::string& path, const std::string& reason);
    // Sizes, then places, the picture element where a test starts from.
    void placePicture(float left, float top, float width, float height);
    LoadResult loadPicture(const std::string& path) override;

    void showNotice(const std::string& text) override;
    const std::vector<std::string>& notices() const { return notices_; }

    // Passes, of the pump or of a wait, are numbered from 1, the first of
    // the stage's life. A scripted action runs inside its pass, before the
    // clock moves on. A pump pass ("pump") takes the pass duration. A wait
    // ("wait") lasts as long as it may, unless a scripted event comes in it:
    // the event ends it, and it takes the pass duration.
    void pump() override;
    void pumpWaiting(std::chrono::nanoseconds longest) override;
    long pumps() const { return pumps_; }
    long waits() const { return waits_; }
    void setPassDuration(FakeClock::Duration duration) { passDuration_ = duration; }
    void moveMouseAt(long pass, float x, float y);
    void clickPictureAt(long pass);
    void atPass(long pass, std::function<void()> action);
    // A show that never stops fails the test with an exception instead of
    // hanging it.
    void setPumpLimit(long limit) { pumpLimit_ = limit; }

    void setEvents(StageEvents* events) override { events_ = events; }
    StageEvents* events() const { return events_; }

private:
    struct Unreadable {
        std::string reason;
    };
    struct Size {
        float width;
        float height;
    };

    void elementChanged(const Element& element, Property property) override;
    // Returns whether a scripted action ran in the pass.
    bool runPass(const char* line);

    Transcript& transcript_;
    FakeClock& clock_;
    Element picture_;
    Element mask_;
    float screenWidth_ = kDefaultScreenWidth;
    float screenHeight_ = kDefaultScreenHeight;
    int mainWindowShows_ = 0;
    std::map<std::string, std::variant<Size, Unreadable>> pictures_;
    std::vector<std::string> notices_;
    long pumps_ = 0;
    long waits_ = 0;
    long pumpLimit_ = kDefaultPumpLimit;
    FakeClock::Duration passDuration_ = kDefaultPassDuration;
    std::multimap<long, std::function<void()>> scripted_;
    StageEvents* events_ = nullptr;
};

}  // namespace tavorine::fakes
