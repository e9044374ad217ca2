#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace tavorine {

// What the program did and when, written to the file named by
// TAVORINE_TRACE, a line at a time and at once, for benchmarks and for tests
// that wait on the program rather than on the clock. Every line starts with
// a word that says what it is; times are milliseconds since the start;
// places and sizes are in the show window's device pixels, as a screenshot
// has them.
//
//   first_picture_ms MS        the first picture was read
//   first_frame_ms MS          the first show frame was painted
//   second N passes P changed C paints F pictures R
//                              second N of the show: P pump passes, C of
//                              them changed the scene, F frames painted,
//                              R pictures read
//   picture MS WxH SWxSH PATH  a picture read, WxH as it will be drawn, for
//                              a screen of SWxSH
//   still MS WxH+X+Y           the scene is painted and stands still, the
//                              picture at that place; "still MS none" with
//                              no picture on screen. It stands until the
//                              next "moves".
//   moves MS                   the first change after standing still, made
//                              before anything of it is painted
//   pointer MS X,Y STATE       the show was told of a pointer move to X,Y;
//                              STATE, "running" or "stopping", is where the
//                              show stands after it
//   click MS X,Y ON STATE      a button press at X,Y over ON: "picture",
//                              "mask" or "background"
//   key MS STATE               a key pressed in the show window
//   box MS up|closed           a message box comes up, or is closed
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
    void pictureLoaded(int width, int height, int screenWidth, int screenHeight, const std::string& path);
    // The picture's place, or no picture when `width` is 0.
    void still(int width, int height, int left, int top);
    void moves();
    void pointer(long x, long y, bool stopping);
    void click(long x, long y, const char* on, bool stopping);
    void key(bool stopping);
    void box(bool up);
    void flush();

private:
    void mark(const char* what, bool& done);
    void event(const char* what, const std::string& details);
    double sinceStart() const;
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
