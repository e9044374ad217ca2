#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace tavorine {

// Timing figures for benchmarks, written to the file named by
// TAVORINE_TRACE: when the first picture was loaded and the first show
// frame painted, and per second of the show how many pump passes ran, in how
// many of them the scene changed, how many frames were painted and how many
// pictures loaded.
class Trace {
public:
    using Clock = std::chrono::steady_clock;

    explicit Trace(const char* path);
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // From the environment; a trace that writes nothing when it is unset.
    static Trace& instance();

    bool enabled() const { return file_ != nullptr; }
    void pass(bool sceneChanged);
    void paint();
    void pictureLoaded();
    void flush();

private:
    void mark(const char* what, bool& done);
    void rollSecond(Clock::time_point now);

    std::FILE* file_ = nullptr;
    Clock::time_point start_;
    Clock::time_point secondStart_;
    int second_ = 0;
    int passes_ = 0;
    int changed_ = 0;
    int paints_ = 0;
    int pictures_ = 0;
    bool firstPaintDone_ = false;
    bool firstPictureDone_ = false;
};

}  // namespace tavorine
