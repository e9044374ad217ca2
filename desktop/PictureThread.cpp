/*
 * Loads one picture at a time on a std::thread; the release store to done_ publishes read_, which
 * take() moves out after joining.
 */
#include "desktop/PictureThread.h"

#include <QCoreApplication>

namespace tavorine {

PictureThread::~PictureThread()
{
    if (thread_.joinable())
        thread_.join();
}

void PictureThread::start(const QString& path, QSize screen)
{
    // A read abandoned without take() leaves the thread joinable, and assigning over a joinable
    // std::thread would terminate the process.
    if (thread_.joinable())
        thread_.join();
    done_.store(false, std::memory_order_relaxed);
    screen_ = screen;
    QObject* const waiter = QCoreApplication::instance();
    thread_ = std::thread([this, path, screen, waiter] {
        read_ = pictures_.load(path, screen);
        done_.store(true, std::memory_order_release);
        // Posted after the result is in place: the waiter, woken, finds it.
        if (waiter)
            QMetaObject::invokeMethod(waiter, [] {}, Qt::QueuedConnection);
    });
}

LoadedPicture PictureThread::take()
{
    thread_.join();
    return std::move(read_);
}

}  // namespace tavorine
