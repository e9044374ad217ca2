/*
 * Drives a show in fake time. Both pump() and pumpWaiting() go through runPass, which numbers the
 * pass, logs it and runs the actions scripted for that number; only then does the clock move on.
 * Mouse and click events are such actions, scripted through atPass. The two elements report their
 * changes back through elementChanged, so transcript lines for changes, passes and events stand in
 * the order they happened.
 */
#include "fakes/FakeStage.h"

#include <stdexcept>

namespace tavorine::fakes {

FakeStage::FakeStage(Transcript& transcript, FakeClock& clock)
    : transcript_(transcript), clock_(clock), picture_("pic", *this), mask_("mask", *this)
{
}

void FakeStage::setScreenSize(float width, float height)
{
    screenWidth_ = width;
    screenHeight_ = height;
}

void FakeStage::showMainWindow()
{
    ++mainWindowShows_;
    transcript_.add("showMainWindow");
}

void FakeStage::addPicture(const std::string& path, float width, float height)
{
    // A path added again takes the new entry, so a test can make a readable picture unreadable
    // between loads, or the reverse.
    pictures_.insert_or_assign(path, Size{width, height});
}

void FakeStage::addUnreadablePicture(const std::string& path, const std::string& reason)
{
    pictures_.insert_or_assign(path, Unreadable{reason});
}

Stage::LoadResult FakeStage::loadPicture(const std::string& path)
{
    const auto found = pictures_.find(path);
    // Both failures return before the picture is touched, so it keeps the size of the last good
    // load.
    if (found == pictures_.end()) {
        transcript_.add("load " + path + " failed: no such file");
        return {false, "no such file"};
    }
    if (const auto* unreadable = std::get_if<Unreadable>(&found->second)) {
        transcript_.add("load " + path + " failed: " + unreadable->reason);
        return {false, unreadable->reason};
    }
    transcript_.add("load " + path);
    const Size size = std::get<Size>(found->second);
    picture_.setWidth(size.width);
    picture_.setHeight(size.height);
    return {true, {}};
}

void FakeStage::showNotice(const std::string& text)
{
    notices_.push_back(text);
    transcript_.add("notice " + text);
}

bool FakeStage::runPass(const char* line)
{
    // Checked before counting: with a limit of 3, passes 1 to 3 run and the fourth call throws
    // without a transcript line.
    if (pumps_ >= pumpLimit_)
        throw std::runtime_error("FakeStage: pump limit reached, the show did not stop");
    ++pumps_;
    transcript_.add(line);
    // An action may script further ones; take this pass's actions first.
    const auto [first, last] = scripted_.equal_range(pumps_);
    std::vector<std::function<void()>> due;
    for (auto it = first; it != last; ++it)
        due.push_back(std::move(it->second));
    // Erased before the actions run, so none can run twice, even if one of them throws.
    scripted_.erase(first, last);
    for (const auto& action : due)
        action();
    return !due.empty();
}

void FakeStage::pump()
{
    runPass("pump");
    clock_.advance(passDuration_);
}

void FakeStage::pumpWaiting(std::chrono::nanoseconds longest)
{
    // With no time to wait and no event, the clock would stand still and a waiting loop would run
    // on to the pump limit.
    if (longest <= std::chrono::nanoseconds::zero())
        throw std::invalid_argument("FakeStage::pumpWaiting: a wait of no time would never rest");
    // A wait counts here and, through runPass, in pumps_ too, so waits and pumps share one
    // numbering.
    ++waits_;
    const bool eventCame = runPass("wait");
    // By default, a 250 ms wait moves the clock 250 ms if nothing is scripted for the pass, but
    // 1/600 s if an action ran.
    clock_.advance(eventCame ? passDuration_ : FakeClock::Duration(longest));
}

void FakeStage::moveMouseAt(long pass, float x, float y)
{
    // events_ is looked at when the pass comes, not when the move is scripted, so a receiver set
    // in between hears it. An unheard move still counts as an event and ends a wait.
    atPass(pass, [this, x, y] {
        transcript_.add("mouse " + Transcript::number(x) + "," + Transcript::number(y)
                        + (events_ ? "" : " unheard"));
        if (events_)
            events_->mouseMoved(x, y);
    });
}

void FakeStage::clickPictureAt(long pass)
{
    atPass(pass, [this] {
        transcript_.add(events_ ? "click" : "click unheard");
        if (events_)
            events_->pictureClicked();
    });
}

void FakeStage::atPass(long pass, std::function<void()> action)
{
    // pumps_ already includes the running pass, so an action in pass 5 can script pass 6 at the
    // earliest.
    if (pass <= pumps_)
        throw std::invalid_argument("FakeStage::atPass: that pass is over");
    // Actions for the same pass run in the order they were added, as a multimap keeps equal keys
    // in insertion order.
    scripted_.emplace(pass, std::move(action));
}

void FakeStage::elementChanged(const Element& element, Property property)
{
    const std::string name = element.name();
    const auto set = [&](const char* field, float value) {
        transcript_.add(name + "." + field + " = " + Transcript::number(value));
    };
    switch (property) {
    case Property::Left: set("Left", element.left()); break;
    case Property::Top: set("Top", element.top()); break;
    case Property::Width: set("Width", element.width()); break;
    case Property::Height: set("Height", element.height()); break;
    case Property::Visible: transcript_.add(name + (element.visible() ? ".show" : ".hide")); break;
    }
}

void FakeStage::placePicture(float left, float top, float width, float height)
{
    picture_.setWidth(width);
    picture_.setHeight(height);
    picture_.setLeft(left);
    picture_.setTop(top);
}

}  // namespace tavorine::fakes
