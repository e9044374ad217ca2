#pragma once

#include <QSize>
#include <QString>
#include <atomic>
#include <thread>

#include "pictures/ShowPictures.h"

namespace tavorine {

// Reads the show's pictures one at a time on a thread of its own. When a
// read is done, the Qt event loop of the thread that started it is woken,
// so that thread can wait for it in the event loop.
class PictureThread {
public:
    explicit PictureThread(ShowPictures& pictures) : pictures_(pictures) {}
    // Waits for a read still at work.
    ~PictureThread();
    PictureThread(const PictureThread&) = delete;
    PictureThread& operator=(const PictureThread&) = delete;

    // Waits for the read before, if any, then starts this one.
    void start(const QString& path, QSize screen);
    bool done() const { return done_.load(std::memory_order_acquire); }
    // Once done.
    LoadedPicture take();
    // The screen the last read was fitted to.
    QSize screen() const { return screen_; }

private:
    ShowPictures& pictures_;
    std::thread thread_;
    std::atomic<bool> done_{false};
    LoadedPicture read_;
    QSize screen_;
};

}  // namespace tavorine
