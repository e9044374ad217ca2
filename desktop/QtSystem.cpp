#include "desktop/QtSystem.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>

#include "desktop/DBusScreenSaverInhibit.h"
#include "desktop/Trace.h"
#include "desktop/X11ScreenSaverSuspend.h"

namespace tavorine {

QtSystem::QtSystem()
{
    inhibitors_.push_back(std::make_unique<DBusScreenSaverInhibit>());
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        inhibitors_.push_back(std::make_unique<X11ScreenSaverSuspend>());
}

QtSystem::~QtSystem() = default;

bool QtSystem::previousInstance()
{
    return lock_.heldElsewhere();
}

void QtSystem::setTitle(const std::string& title)
{
    title_ = title;
}

std::string QtSystem::title() const
{
    return title_;
}

void QtSystem::messageBox(const std::string& prompt, MessageStyle style)
{
    QMessageBox box(style == Critical ? QMessageBox::Critical : QMessageBox::NoIcon,
                    QString::fromStdString(title_), QString::fromStdString(prompt), QMessageBox::Ok);
    // Over a running show, which stays on top of everything else.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

void QtSystem::showPointer(bool shown)
{
    pointerShown_ = shown;
    applyPointer();
}

void QtSystem::setPointerWindow(QWidget* window)
{
    pointerWindow_ = window;
    applyPointer();
}

void QtSystem::applyPointer()
{
    if (!pointerWindow_)
        return;
    if (pointerShown_)
        pointerWindow_->unsetCursor();
    else
        pointerWindow_->setCursor(Qt::BlankCursor);
}

void QtSystem::setScreenSaverActive(bool active)
{
    for (auto& inhibitor : inhibitors_) {
        if (active)
            inhibitor->release();
        else
            inhibitor->inhibit();
    }
}

void QtSystem::atEnd(std::function<void()> step)
{
    atEnd_.push_back(std::move(step));
}

void QtSystem::endProcess()
{
    for (auto& step : atEnd_)
        step();
    Trace::instance().flush();
    std::fflush(nullptr);
    // At once: no destructors, no handlers, nothing left to hang on exit.
    std::_Exit(0);
}

}  // namespace tavorine
