/*
 * Waits in the Qt event loop for a picture read by a PictureThread, and fails if the watchdog
 * timer ends the wait instead. The load function blocks on a future until a helper thread sets the
 * promise, so the test decides when the read can finish: done() must be false before that and true
 * after it.
 */
#include <QCoreApplication>
#include <QTimer>
#include <future>
#include <thread>
#include <gtest/gtest.h>

#include "desktop/PictureThread.h"

namespace tavorine {
namespace {

using namespace std::chrono_literals;

// The waiting thread sleeps in its event loop: the read done must wake it,
// or it sleeps on to the watchdog.
TEST(PictureThread, wakesTheEventLoopThatWaitsForIt)
{
    std::promise<void> release;
    // Shared, because the lambda holding it is stored as a copyable function and a plain future
    // can only be moved.
    std::shared_future<void> released = release.get_future().share();
    ShowPictures pictures(
        [released](const QString&, QSize) {
            released.wait();
            return LoadedPicture{QImage(4, 3, QImage::Format_RGB32), {}};
        },
        ShowPictures::Clock::now, [](const QString&) { return std::optional<FileStamp>(); });
    PictureThread reading(pictures);
    bool timedOut = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&timedOut] { timedOut = true; });
    watchdog.start(10s);

    reading.start(QStringLiteral("a"), QSize(800, 600));
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(reading.done());
    std::thread releaser([&release] {
        std::this_thread::sleep_for(50ms);
        release.set_value();
    });
    while (!reading.done() && !timedOut)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    releaser.join();

    EXPECT_FALSE(timedOut);
    EXPECT_EQ(reading.take().image.size(), QSize(4, 3));
}

}  // namespace
}  // namespace tavorine
