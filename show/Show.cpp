/*
 * Runs the show as one loop: each cycle draws a picture, runs a transition, waits and runs
 * another. The waits also pump the stage, which is how mouse events reach the Show and set
 * QuitIt_. From then on sleep returns after a single pump, and ss leaves the loop when the cycle
 * is over.
 */
#include "show/Show.h"

#include <cmath>
#include <cstdlib>

#include "package/ShowPaths.h"
#include "show/PlaySound.h"
#include "show/Transitions.h"

namespace tavorine {

namespace {

using Transition = void (*)(TransitionHost&, const std::string&, const std::string&);

constexpr Transition kEffects[] = {MoveIt, MoveIt, CenterIt, WipeBRIt, WipeLIt, WipeTIt};

}  // namespace

Show::Show(Services services, const ShowSettings& settings)
    : stage_(services.stage),
      clock_(services.clock),
      random_(services.random),
      music_(services.music),
      system_(services.system),
      unloadMainWindow_(std::move(services.unloadMainWindow)),
      settings_(settings)
{
}

void Show::ss()
{
    stage_.setEvents(this);
    stage_.showMainWindow();
    if (settings_.NumPics == 0)
        stage_.showNotice("The show folder " + showFolder(settings_.TVRdir, settings_.SSname)
                          + " holds no pictures.");
    // slideStep() hands this to the transitions, so it has to be set before the first cycle.
    X_ = settings_.SSspeed;
    for (;;) {
        cycle();
        if (QuitIt()) {
            unloadMainWindow_();
            return;
        }
    }
}

void Show::cycle()
{
    random_.reseed();
    stage_.pump();
    // Adding 1 before the floor gives 1 to NumPics: with 10 pictures, a draw of 0.37 gives
    // floor(4.7), picture 4.
    const auto p = static_cast<std::int16_t>(std::floor(settings_.NumPics * random_.draw() + 1));
    Element& pic = stage_.picture();
    // A picture that cannot be loaded sits its cycle out: no transition, but
    // the pause still runs, so the show stays responsive.
    const bool loaded = stage_.loadPicture(picturePath(settings_.TVRdir, settings_.SSname, p)).loaded;
    if (loaded)
        pic.setLeft(-pic.width());
    else if (pic.visible())
        pic.hide();
    startMusic();
    if (loaded)
        PickEffect();
    sleep(5);
    if (loaded)
        PickEffect();
}

void Show::startMusic()
{
    if (settings_.SSsound == "0")
        return;
    if (music_.mode() == MusicDevice::kPlaying)
        return;
    const auto t = static_cast<std::int16_t>(std::floor(settings_.NumSounds * random_.draw() + 1));
    PlaySound(music_, system_, tunePath(settings_.TVRdir, settings_.SSname, t));
}

int Show::effectNumber(double r)
{
    // A draw of 0.5 gives 4, which PickEffect turns into index 3, WipeBRIt.
    return static_cast<int>(std::floor(6 * r + 1));
}

void Show::PickEffect()
{
    random_.reseed();
    stage_.pump();
    kEffects[effectNumber(random_.draw()) - 1](*this, "pic", "rand");
}

int Show::clockSum()
{
    return clock_.hour() + clock_.minute() + clock_.second();
}

void Show::sleep(std::int16_t howlong)
{
    const auto start = static_cast<std::int16_t>(clockSum());
    for (;;) {
        const auto now = static_cast<std::int16_t>(clockSum());
        // The + 1 counts the current second as already gone: at SSspeed 10, sleep(5) has a limit
        // of 5 and ends after 4 ticks, sleep(1) after a single pump. With abs, a fall of the sum
        // counts too, as when the seconds go from 59 to 0.
        const auto a = static_cast<std::int16_t>(std::abs(now + 1 - start));
        const double limit = (10.0 * howlong) / settings_.SSspeed;
        // The clock was read before the pass: when it cannot end the wait,
        // the pass changes nothing and may rest until the clock moves on.
        const bool ends = a >= limit;
        if (ends || QuitIt_ != 0)
            stage_.pump();
        else
            stage_.pumpWaiting(clock_.untilNextSecond());
        if (ends || QuitIt_ != 0)
            return;
    }
}

void Show::mouseMoved(float x, float y)
{
    // 0, 0 stands for no position yet: the first report only sets the reference, and later ones
    // are compared with it, not with each other.
    if (MouseXY_[0] == 0 && MouseXY_[1] == 0) {
        MouseXY_[0] = x;
        MouseXY_[1] = y;
        return;
    }
    if (x != MouseXY_[0] || y != MouseXY_[1])
        QuitIt_ = -1;
}

void Show::pictureClicked()
{
    QuitIt_ = -1;
}

}  // namespace tavorine
