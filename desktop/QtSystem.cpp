#include "desktop/QtSystem.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>

#include "desktop/TerminationSignals.h"
#include "desktop/Trace.h"

namespace tavorine {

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

namespace {

// Closes the box once the pointer has stopped the show, checked after each
// pointer event: over the show window or over a cover on another screen.
class StopWatch : public QObject {
public:
    StopWatch(QMessageBox& box, std::function<bool()> stopped) : box_(box), stopped_(std::move(stopped))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~StopWatch() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseMove || type == QEvent::MouseButtonPress)
            QMetaObject::invokeMethod(this, [this] { if (stopped_()) box_.done(QMessageBox::Ok); }, Qt::QueuedConnection);
        return false;
    }

private:
    QMessageBox& box_;
    std::function<bool()> stopped_;
};

}  // namespace

void QtSystem::messageBox(const std::string& prompt, MessageStyle style)
{
    if (messagesToStandardError_) {
        std::fprintf(stderr, "tavorine: %s\n", prompt.c_str());
        return;
    }
    QMessageBox box(style == Critical ? QMessageBox::Critical : QMessageBox::NoIcon,
                    QString::fromStdString(title_), QString::fromStdString(prompt), QMessageBox::Ok);
    // Over a running show, which stays on top of everything else.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    // Not modal over a show: the user can still end it by moving the
    // pointer, as a box that comes back at every cycle would otherwise never
    // let him.
    const bool watched = pointerWindow_ && showStopped_;
    if (watched)
        box.setWindowModality(Qt::NonModal);
    // Asked for the keyboard, or with no window manager to hand it over,
    // Enter would still go to the show's window beneath.
    box.show();
    box.activateWindow();
    Trace::instance().box(true);
    if (!watched) {
        box.exec();
        Trace::instance().box(false);
        return;
    }
    const StopWatch watch(box, showStopped_);
    QEventLoop loop;
    QObject::connect(&box, &QMessageBox::finished, &loop, &QEventLoop::quit);
    if (!showStopped_())
        loop.exec();
    Trace::instance().box(false);
}

void QtSystem::setShowStopped(std::function<bool()> stopped)
{
    showStopped_ = std::move(stopped);
}

void QtSystem::showPointer(bool shown)
{
    pointerShown_ = shown;
    applyPointer();
}

void QtSystem::setPointerWindow(QWindow* window)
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

void QtSystem::setScreenSaverActive(bool)
{
    // On Linux the show is the screen saver: the idle tool that started it
    // (xss-lock, xautolock, swayidle, a desktop's saver) owns the timing, and
    // its next step, the lock or the monitor's power saving, must come on
    // time. Suspending the X server's saver or taking the desktop's idle
    // inhibit would hold both back, so there is nothing to switch off here.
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
    // A host that ended the show by a signal is told so: it may take a
    // plain exit for a show that gave up by itself.
    if (endingSignal_)
        endBySignal(endingSignal_);
    // At once: no destructors, no handlers, nothing left to hang on exit.
    std::_Exit(0);
}

}  // namespace tavorine
