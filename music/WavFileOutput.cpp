/*
 * Plays a TuneSource into a WAV file at the pace of real playback. open() creates the file with a
 * header that claims no samples, then the constructor starts a thread whose run() fetches a
 * period, appends it and waits until the next one is due. The destructor raises stop_ under its
 * mutex, wakes and joins the thread, and only then lets finish() put the true size in the header.
 * The byte count needs no lock because finish() reads it after the join.
 */
#include "music/WavFileOutput.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "music/FileBytes.h"
#include "music/TuneSource.h"

namespace tavorine {

namespace {

constexpr int kHeaderSize = 44;

// A RIFF header for 16-bit stereo PCM with `dataBytes` of samples.
std::array<unsigned char, kHeaderSize> header(int sampleRate, std::uint32_t dataBytes)
{
    std::array<unsigned char, kHeaderSize> h{};
    std::memcpy(&h[0], "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 header bytes plus the samples.
    putLittleEndian(&h[4], 36 + dataBytes, 4);
    std::memcpy(&h[8], "WAVEfmt ", 8);
    putLittleEndian(&h[16], 16, 4);
    putLittleEndian(&h[20], 1, 2);  // PCM
    putLittleEndian(&h[22], 2, 2);
    putLittleEndian(&h[24], std::uint32_t(sampleRate), 4);
    putLittleEndian(&h[28], std::uint32_t(sampleRate) * 4, 4);
    putLittleEndian(&h[32], 4, 2);
    putLittleEndian(&h[34], 16, 2);
    std::memcpy(&h[36], "data", 4);
    putLittleEndian(&h[40], dataBytes, 4);
    return h;
}

}  // namespace

std::variant<std::unique_ptr<SoundOutput>, std::string> WavFileOutput::open(const std::string& file, int sampleRate,
                                                                            TuneSource& source)
{
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return "cannot render to " + file + ": " + std::strerror(errno);
    const auto placeholder = header(sampleRate, 0);
    if (!writeAll(fd, placeholder.data(), placeholder.size())) {
        // The reason is copied before close(), which may change errno.
        const std::string why = std::strerror(errno);
        ::close(fd);
        return "cannot render to " + file + ": " + why;
    }
    return std::unique_ptr<SoundOutput>(new WavFileOutput(fd, sampleRate, source));
}

// thread_ is the last member declared, so the mutex, the flag and the counters exist before run()
// can use them.
WavFileOutput::WavFileOutput(int fd, int sampleRate, TuneSource& source)
    : fd_(fd), sampleRate_(sampleRate), source_(source), thread_([this] { run(); })
{
}

WavFileOutput::~WavFileOutput()
{
    {
        const std::lock_guard guard(stopMutex_);
        stop_ = true;
    }
    stopped_.notify_one();
    thread_.join();
    finish();
}

void WavFileOutput::run()
{
    using Clock = std::chrono::steady_clock;
    // At 44100 frames a second, for example, 4096 frames last about 93 ms.
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(double(TuneSource::kPeriodFrames) / sampleRate_));
    std::vector<std::int16_t> samples(std::size_t(TuneSource::kPeriodFrames) * 2);
    auto next = Clock::now();
    std::unique_lock stopLock(stopMutex_);
    while (!stop_) {
        stopLock.unlock();
        source_.fill(samples.data(), TuneSource::kPeriodFrames);
        // 4096 frames of two 2-byte samples make 16384 bytes. The limit below keeps the sizes
        // within the header's 32-bit fields; past it, or after a failure, the source is still
        // asked for sound but nothing is written.
        const std::size_t bytes = samples.size() * sizeof(std::int16_t);
        // A full disk ends the recording, not the show.
        if (!failed_ && bytesWritten_ + bytes < 0xffffffffu - kHeaderSize) {
            failed_ = !writeAll(fd_, samples.data(), bytes);
            if (!failed_)
                bytesWritten_ += bytes;
        }
        // Each deadline is counted from the one before, not from now, so time spent filling and
        // writing does not add up to a drift.
        next += period;
        stopLock.lock();
        stopped_.wait_until(stopLock, next, [this] { return stop_; });
    }
}

void WavFileOutput::finish()
{
    const auto complete = header(sampleRate_, std::uint32_t(bytesWritten_));
    [[maybe_unused]] const auto written = ::pwrite(fd_, complete.data(), complete.size(), 0);
    ::close(fd_);
}

}  // namespace tavorine
