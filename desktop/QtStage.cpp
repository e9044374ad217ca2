#include "desktop/QtStage.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <iostream>
#include <thread>
#include <utility>

#include "desktop/ShowWindow.h"
#include "desktop/Trace.h"
#include "pictures/PictureLoader.h"
#include "show/Twips.h"

namespace tavorine {

namespace {

PassPacer::Clock::duration frameOf(QScreen* screen)
{
    const double hz = std::clamp(screen ? screen->refreshRate() : 60.0, 30.0, 240.0);
    return std::chrono::duration_cast<PassPacer::Clock::duration>(std::chrono::duration<double>(1.0 / hz));
}

}  // namespace

QtStage::QtStage()
    : picture_("pic", *this),
      mask_("mask", *this),
      window_(std::make_unique<ShowWindow>(picture_, mask_)),
      pacer_(PassPacer::rateFromEnvironment(), frameOf(QGuiApplication::primaryScreen()))
{
    waitEnd_.setSingleShot(true);
    waitEnd_.setTimerType(Qt::PreciseTimer);
}

QtStage::~QtStage() = default;

QScreen* QtStage::screen() const
{
    return window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
}

float QtStage::screenWidth() const
{
    return static_cast<float>(screen()->geometry().width() * kTwipsPerPixel);
}

float QtStage::screenHeight() const
{
    return static_cast<float>(screen()->geometry().height() * kTwipsPerPixel);
}

void QtStage::showMainWindow()
{
    window_->setGeometry(screen()->geometry());
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        window_->showFullScreen();
    else
        window_->show();
    window_->raise();
    window_->activateWindow();
}

Stage::LoadResult QtStage::loadPicture(const std::string& path)
{
    LoadedPicture loaded = pictures_.load(QString::fromStdString(path), screen()->geometry().size());
    if (loaded.image.isNull()) {
        if (reported_.insert(path).second)
            std::cerr << "tavorine: cannot show picture " << path << ": " << loaded.reason.toStdString() << '\n';
        return {false, loaded.reason.toStdString()};
    }
    Trace::instance().pictureLoaded();
    const QSize size = loaded.image.size();
    window_->setPicture(std::move(loaded.image));
    picture_.setWidth(size.width() * kTwipsPerPixel);
    picture_.setHeight(size.height() * kTwipsPerPixel);
    return {true, {}};
}

void QtStage::showNotice(const std::string& text)
{
    window_->setNotice(QString::fromStdString(text));
}

void QtStage::setEvents(StageEvents* events)
{
    window_->setEvents(events);
}

void QtStage::elementChanged(const Element&, Property)
{
    // Any change makes the pass a step, even one too small to move a pixel
    // or made off screen.
    stepped_ = true;
}

void QtStage::pump()
{
    const bool stepped = std::exchange(stepped_, false);
    Trace::instance().pass(stepped);
    const PassPacer::Next next = pacer_.afterPass(PassPacer::Clock::now(), stepped);
    if (!next.closesFrame)
        return;
    window_->showChanges();
    std::this_thread::sleep_until(next.wake);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtStage::pumpWaiting(std::chrono::nanoseconds longest)
{
    stepped_ = false;
    Trace::instance().pass(false);
    window_->showChanges();
    // Whole milliseconds, rounded up: Qt's timers count no finer, and a wait
    // that ended early would only have to start again.
    waitEnd_.start(std::max(std::chrono::ceil<std::chrono::milliseconds>(longest), std::chrono::milliseconds(1)));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    waitEnd_.stop();
    pacer_.restart(PassPacer::Clock::now());
}

}  // namespace tavorine
