#pragma once

#include <QString>
#include <atomic>
#include <thread>

namespace tavorine::test {

// A FIFO, and a watch on whether anything opens it for reading: an opening
// for writing that does not wait succeeds only while a reader has it open.
// A reader that opens it is let go at once with an empty file, so that
// what opened it fails the test instead of hanging it.
class FifoWatch {
public:
    explicit FifoWatch(const QString& path);
    ~FifoWatch();
    FifoWatch(const FifoWatch&) = delete;
    FifoWatch& operator=(const FifoWatch&) = delete;

    bool made() const { return made_; }
    bool opened() const { return opened_.load(); }

private:
    QString path_;
    bool made_ = false;
    std::atomic<bool> opened_{false};
    std::atomic<bool> stop_{false};
    std::thread watch_;
};

}  // namespace tavorine::test
