/*
 * Makes a FIFO and polls it from a thread that the destructor stops and joins, so that a reader
 * opening it shows up as a flag.
 */
#include "FifoWatch.h"

#include <QFile>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavorine::test {

FifoWatch::FifoWatch(const QString& path) : path_(path)
{
    const QByteArray name = QFile::encodeName(path);
    made_ = ::mkfifo(name.constData(), 0600) == 0;
    if (!made_)
        return;
    watch_ = std::thread([this, name] {
        while (!stop_.load()) {
            // With O_NONBLOCK this fails with ENXIO, without waiting, while no reader has the FIFO
            // open.
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                opened_ = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
}

FifoWatch::~FifoWatch()
{
    stop_ = true;
    if (watch_.joinable())
        watch_.join();
}

}  // namespace tavorine::test
