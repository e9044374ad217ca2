#include "desktop/Trace.h"

#include <cstdlib>

namespace tavorine {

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

void Trace::mark(const char* what, bool& done)
{
    if (!file_ || done)
        return;
    done = true;
    const std::chrono::duration<double, std::milli> since = Clock::now() - start_;
    std::fprintf(file_, "%s %.1f\n", what, since.count());
    std::fflush(file_);
}

void Trace::rollSecond(Clock::time_point now)
{
    while (now - secondStart_ >= std::chrono::seconds(1)) {
        ++second_;
        std::fprintf(file_, "second %d passes %d changed %d paints %d pictures %d\n", second_, passes_, changed_, paints_,
                     pictures_);
        std::fflush(file_);
        passes_ = changed_ = paints_ = pictures_ = 0;
        secondStart_ += std::chrono::seconds(1);
    }
}

void Trace::pass(bool sceneChanged)
{
    if (!file_)
        return;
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
    ++paints_;
}

void Trace::pictureLoaded()
{
    if (!file_)
        return;
    mark("first_picture_ms", firstPictureDone_);
    ++pictures_;
}

void Trace::flush()
{
    if (file_)
        std::fflush(file_);
}

}  // namespace tavorine
