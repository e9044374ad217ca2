/*
 * Writes the program's events to a text file, and does nothing when file_ is null because no path
 * was given or the file did not open. Events go through event() and one-time marks through mark(),
 * and both flush at once. The frame counts gather in shared counters, which only a call to pass()
 * turns into per-second lines.
 */
#include "desktop/Trace.h"

#include <cstdlib>

namespace tavorine {

namespace {

const char* stateAfter(bool stopping)
{
    return stopping ? "stopping" : "running";
}

// Cuts the text at 127 characters, so pictureLoaded() appends its path afterwards instead of
// passing it through here.
std::string formatted(const char* format, auto... values)
{
    char text[128];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

}  // namespace

Trace::Trace(const char* path) : start_(Clock::now()), secondStart_(start_)
{
    if (path && *path)
        file_ = std::fopen(path, "w");
}

Trace::~Trace()
{
    flush();
    if (file_)
        std::fclose(file_);
}

Trace& Trace::instance()
{
    static Trace trace(std::getenv("TAVORINE_TRACE"));
    return trace;
}

double Trace::sinceStart() const
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start_).count();
}

void Trace::mark(const char* what, bool& done)
{
    if (!file_ || done)
        return;
    done = true;
    std::fprintf(file_, "%s %.1f\n", what, sinceStart());
    std::fflush(file_);
}

// One write per line, so that a reader never sees half of one.
void Trace::event(const char* what, const std::string& details)
{
    if (!file_)
        return;
    const std::string line = formatted("%s %.1f", what, sinceStart()) + (details.empty() ? "" : " ") + details + '\n';
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fflush(file_);
}

void Trace::rollSecond(Clock::time_point now)
{
    // After 3.2 seconds without a pass this writes three lines: the first takes the gathered
    // counts, the other two hold zeros, and 0.2 seconds stay in the open second.
    while (now - secondStart_ >= std::chrono::seconds(1)) {
        ++second_;
        std::fprintf(file_, "second %d passes %d changed %d paints %d pictures %d\n", second_, passes_, changed_, paints_,
                     pictures_);
        std::fflush(file_);
        passes_ = changed_ = paints_ = pictures_ = 0;
        // Steps by a whole second rather than to `now`, so the seconds don't drift.
        secondStart_ += std::chrono::seconds(1);
    }
}

void Trace::pass(bool sceneChanged)
{
    if (!file_)
        return;
    // Finished seconds are closed first, so this pass counts in the new one.
    rollSecond(Clock::now());
    ++passes_;
    if (sceneChanged)
        ++changed_;
}

void Trace::paint()
{
    if (!file_)
        return;
    mark("first_frame_ms", firstPaintDone_);
    // Counts toward the second left open by the last pass, since nothing here rolls it.
    ++paints_;
}

void Trace::pictureLoaded(int width, int height, int screenWidth, int screenHeight, const std::string& path)
{
    if (!file_)
        return;
    mark("first_picture_ms", firstPictureDone_);
    event("picture", formatted("%dx%d %dx%d ", width, height, screenWidth, screenHeight) + path);
    ++pictures_;
}

void Trace::still(int width, int height, int left, int top)
{
    // The offsets always carry a sign: left 0 and top -20 give 800x600+0-20.
    event("still", width > 0 ? formatted("%dx%d%+d%+d", width, height, left, top) : "none");
}

void Trace::moves()
{
    event("moves", {});
}

void Trace::pointer(long x, long y, bool stopping)
{
    event("pointer", formatted("%ld,%ld %s", x, y, stateAfter(stopping)));
}

void Trace::click(long x, long y, const char* on, bool stopping)
{
    event("click", formatted("%ld,%ld %s %s", x, y, on, stateAfter(stopping)));
}

void Trace::key(bool stopping)
{
    event("key", stateAfter(stopping));
}

void Trace::box(bool up)
{
    event("box", up ? "up" : "closed");
}

void Trace::flush()
{
    if (file_)
        std::fflush(file_);
}

}  // namespace tavorine
