#include "desktop/QtStage.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <iostream>
#include <thread>

#include "desktop/ChangedArea.h"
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
      frame_(frameOf(QGuiApplication::primaryScreen())),
      pacer_(PassPacer::rateFromEnvironment(), frame_)
{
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
    dirty_ += lastRect_[0];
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

void QtStage::elementChanged(const Element& element, Property)
{
    // Any change paces the pump as an animation step, even one too small to
    // move a pixel.
    changed_ = true;
    const bool isPicture = &element == &picture_;
    QRect& last = lastRect_[isPicture ? 0 : 1];
    const QRect now = window_->elementRect(element).toAlignedRect();
    if (now == last)
        return;
    dirty_ += isPicture ? changedPictureArea(last, now) : changedMaskArea(last, now);
    last = now;
}

void QtStage::pump()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    const auto now = PassPacer::Clock::now();
    const bool changed = changed_;
    changed_ = false;
    Trace::instance().pass(changed);
    // Paint at most once a display frame, only the region that changed.
    if (!dirty_.isEmpty() && now - lastPaint_ >= frame_) {
        window_->repaint(dirty_);
        dirty_ = QRegion();
        lastPaint_ = now;
    }
    auto wake = pacer_.nextPass(now, changed);
    if (!dirty_.isEmpty())
        wake = std::min(wake, lastPaint_ + frame_);
    std::this_thread::sleep_until(wake);
}

}  // namespace tavorine
