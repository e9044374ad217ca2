/*
 * Answers from values the test has set and logs each request, so the transcript shows their order
 * among the other fakes' lines. Requests that set a state keep the latest value, message boxes are
 * all kept, and nothing reaches the real system.
 */
#include "fakes/FakeSystem.h"

namespace tavorine::fakes {

namespace {

std::string text(bool value)
{
    return value ? "true" : "false";
}

}  // namespace

FakeSystem::FakeSystem(Transcript& transcript) : transcript_(transcript)
{
}

bool FakeSystem::previousInstance()
{
    transcript_.add("previousInstance -> " + text(previousInstance_));
    return previousInstance_;
}

void FakeSystem::setTitle(const std::string& title)
{
    title_ = title;
    transcript_.add("setTitle " + title);
}

void FakeSystem::messageBox(const std::string& prompt, MessageStyle style)
{
    messages_.push_back({prompt, style});
    // Any style other than Critical gets the plain line; messages() holds the exact style.
    transcript_.add(std::string(style == Critical ? "messageBox critical " : "messageBox ") + prompt);
}

void FakeSystem::showPointer(bool shown)
{
    // Keeps just the last request; earlier ones can be seen only in the transcript.
    pointerShown_ = shown;
    transcript_.add("showPointer " + text(shown));
}

void FakeSystem::setScreenSaverActive(bool active)
{
    screenSaverActive_ = active;
    transcript_.add("setScreenSaverActive " + text(active));
}

void FakeSystem::endProcess()
{
    ++endProcessCalls_;
    transcript_.add("endProcess");
}

}  // namespace tavorine::fakes
