#include "desktop/QtStage.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <iostream>
#include <utility>
#include <vector>

#include "desktop/HostWindow.h"
#include "desktop/OwnWindows.h"
#include "desktop/TerminationSignals.h"
#include "desktop/Trace.h"
#include "desktop/XPixels.h"
#include "show/Twips.h"

namespace tavorine {

namespace {

// Where Qt reads its window events from; -1 when that is not a descriptor
// the show knows (not on X).
int qtsDisplayDescriptor()
{
    xcb_connection_t* connection = qtXConnection();
    return connection ? xcb_get_file_descriptor(connection) : -1;
}

PassPacer::Clock::duration frameOf(QScreen* screen)
{
    const double hz = std::clamp(screen ? screen->refreshRate() : 60.0, 30.0, 240.0);
    return std::chrono::duration_cast<PassPacer::Clock::duration>(std::chrono::duration<double>(1.0 / hz));
}

}  // namespace

QtStage::QtStage(WithoutSurface)
    : picture_("pic", *this),
      mask_("mask", *this),
      painter_(picture_, mask_),
      pacer_(PassPacer::rateFromEnvironment(), frameOf(QGuiApplication::primaryScreen()))
{
    waitEnd_.setSingleShot(true);
    waitEnd_.setTimerType(Qt::PreciseTimer);
}

QtStage::QtStage() : QtStage(WithoutSurface{})
{
    auto own = std::make_unique<OwnWindows>(painter_);
    ownWindows_ = own.get();
    surface_ = std::move(own);
}

QtStage::~QtStage() = default;

std::unique_ptr<QtStage> QtStage::inHostWindow(const ShowTarget& target, std::function<void()> hostGone,
                                               std::string& problem)
{
    std::unique_ptr<QtStage> stage(new QtStage(WithoutSurface{}));
    stage->surface_ = HostWindow::open(target, stage->painter_, std::move(hostGone), problem);
    if (!stage->surface_)
        return nullptr;
    return stage;
}

const QSizeF& QtStage::screen() const
{
    if (!screen_)
        screen_ = QSizeF(surface_->deviceSize()) / surface_->devicePixelRatio() * kTwipsPerPixel;
    return *screen_;
}

float QtStage::screenWidth() const
{
    return static_cast<float>(screen().width());
}

float QtStage::screenHeight() const
{
    return static_cast<float>(screen().height());
}

void QtStage::showMainWindow()
{
    surface_->present();
    screenMayHaveChanged();
}

// Fitted to the screen's device pixels and drawn one to one: the element
// stands in logical twips, so it is the picture's size over the ratio.
Stage::LoadResult QtStage::loadPicture(const std::string& path)
{
    std::optional<LoadedPicture> read = readPicture(QString::fromStdString(path));
    if (!read)
        return {false, "the show is stopping"};
    LoadedPicture loaded = std::move(*read);
    if (loaded.image.isNull()) {
        if (reported_.insert(path).second)
            std::cerr << "tavorine: cannot show picture " << path << ": " << loaded.reason.toStdString() << '\n';
        return {false, loaded.reason.toStdString()};
    }
    const QSize size = loaded.image.size();
    Trace::instance().pictureLoaded(size.width(), size.height(), reading_.screen().width(), reading_.screen().height(),
                                    path);
    const double ratio = surface_->devicePixelRatio();
    painter_.setPicture(std::move(loaded.image));
    picture_.setWidth(size.width() / ratio * kTwipsPerPixel);
    picture_.setHeight(size.height() / ratio * kTwipsPerPixel);
    return {true, {}};
}

// A large picture takes a good part of a second to decode. It is read on a
// thread of its own while the window events run here, as in a wait, so that
// the user's stop is seen within a frame and not after the decode. A read
// given up for a stop goes on; the next one waits for it.
std::optional<LoadedPicture> QtStage::readPicture(const QString& path)
{
    const auto stopping = [this] { return events_ && events_->stopRequested(); };
    if (stopping())
        return std::nullopt;
    Trace::instance().pass(false);
    surface_->showChanges();
    screenMayHaveChanged();
    reading_.start(path, surface_->deviceSize());
    while (!reading_.done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        screenMayHaveChanged();
        if (stopping())
            return std::nullopt;
    }
    pacer_.restart(PassPacer::Clock::now());
    return reading_.take();
}

void QtStage::showNotice(const std::string& text)
{
    painter_.setNotice(QString::fromStdString(text));
}

void QtStage::setEvents(StageEvents* events)
{
    events_ = events;
    surface_->setEvents(events);
}

void QtStage::elementChanged(const Element&, Property)
{
    // Any change makes the pass a step, even one too small to move a pixel
    // or made off screen.
    stepped_ = true;
    if (std::exchange(standing_, false))
        Trace::instance().moves();
}

void QtStage::pump()
{
    const bool stepped = std::exchange(stepped_, false);
    Trace::instance().pass(stepped);
    if (!pacer_.afterPass(stepped))
        return;
    if (surface_->showChanges())
        screenMayHaveChanged();
    const PassPacer::Clock::time_point wake = pacer_.closeFrame(PassPacer::Clock::now());
    if (!frameWait_) {
        // Off X the window events come some way the show does not know.
        const int display = qtsDisplayDescriptor();
        frameWait_ = std::make_unique<FrameWait>(
            display < 0 ? std::vector<int>{}
                        : std::vector<int>{display, surface_->eventDescriptor(), terminationSignalDescriptor()});
    }
    if (frameWait_->until(wake)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        screenMayHaveChanged();
    }
}

void QtStage::pumpWaiting(std::chrono::nanoseconds longest)
{
    stepped_ = false;
    Trace::instance().pass(false);
    surface_->showChanges();
    if (!std::exchange(standing_, true))
        traceStill();
    // Whole milliseconds, rounded up: Qt's timers count no finer, and a wait
    // that ended early would only have to start again.
    waitEnd_.start(std::max(std::chrono::ceil<std::chrono::milliseconds>(longest), std::chrono::milliseconds(1)));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    screenMayHaveChanged();
    waitEnd_.stop();
    pacer_.restart(PassPacer::Clock::now());
}

void QtStage::traceStill()
{
    if (!Trace::instance().enabled())
        return;
    const QRect shown = painter_.scene(surface_->devicePixelRatio()).picture;
    Trace::instance().still(shown.width(), shown.height(), shown.left(), shown.top());
}

}  // namespace tavorine
