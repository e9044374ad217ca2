/*
 * Keeps a single status line on standard error by returning to its start and overwriting it.
 * Updates are thinned out by time, and the time left is projected from the average pace since
 * construction. Whether a line stands is remembered, so that clearing, which the destructor also
 * does, erases only what was written.
 */
#include "pack/ProgressLine.h"

#include <algorithm>
#include <cstdio>

namespace tavorine {

namespace {

constexpr auto kRewriteEvery = std::chrono::milliseconds(250);

std::string timeLeft(double seconds)
{
    // 89.6 seconds reads "90 s", 100 seconds "2 min"; a remainder near zero still reads "1 s".
    if (seconds < 90)
        return std::to_string(std::max(1, int(seconds + 0.5))) + " s";
    return std::to_string(int(seconds / 60 + 0.5)) + " min";
}

}  // namespace

ProgressLine::ProgressLine(bool shown) : shown_(shown), start_(std::chrono::steady_clock::now()) {}

ProgressLine::~ProgressLine() { clear(); }

std::string ProgressLine::text(std::size_t done, std::size_t total, std::chrono::steady_clock::duration elapsed)
{
    const std::size_t current = std::min(done + 1, total);
    std::string line = "picture " + std::to_string(current) + " of " + std::to_string(total);
    if (done > 0 && done < total) {
        // With 10 of 40 done in 20 seconds, 20 * 30 / 10 gives 60 seconds left.
        const double seconds = std::chrono::duration<double>(elapsed).count() * double(total - done) / double(done);
        line += ", about " + timeLeft(seconds) + " left";
    }
    return line;
}

void ProgressLine::update(std::size_t done, std::size_t total)
{
    const auto now = std::chrono::steady_clock::now();
    if (!shown_ || (written_ && now - lastWrite_ < kRewriteEvery))
        return;
    // Back to the start of the line, and the rest of it cleared.
    std::fprintf(stderr, "\r%s\033[K", text(done, total, now - start_).c_str());
    std::fflush(stderr);
    written_ = true;
    lastWrite_ = now;
}

void ProgressLine::clear()
{
    if (!written_)
        return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    written_ = false;
}

}  // namespace tavorine
