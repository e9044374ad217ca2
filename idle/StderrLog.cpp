/*
 * Sends notes down the same path as warnings once verbose allows them, and flushes after the line.
 */
#include "idle/StderrLog.h"

#include <cstdio>

namespace tavorine {

void StderrLog::note(const std::string& text)
{
    if (verbose_)
        warn(text);
}

void StderrLog::warn(const std::string& text)
{
    std::fprintf(stderr, "tavorine-idle: %s\n", text.c_str());
    std::fflush(stderr);
}

}  // namespace tavorine
