/*
 * Turns each hand-over into a transcript line and returns without starting anything; runShow also
 * appends its settings and target together, so one index into shows() and targets() means the same
 * call.
 */
#include "fakes/FakeModeLauncher.h"

#include <string>

namespace tavorine::fakes {

FakeModeLauncher::FakeModeLauncher(Transcript& transcript) : transcript_(transcript)
{
}

void FakeModeLauncher::runShow(const ShowSettings& show, const ShowTarget& target)
{
    shows_.push_back(show);
    targets_.push_back(target);
    switch (target.kind) {
    case ShowTarget::Kind::OwnWindows:
        transcript_.add("runShow");
        break;
    // The one kind whose line carries the window number: windowId 42 gives "runShow in host window
    // 42".
    case ShowTarget::Kind::HostWindow:
        transcript_.add("runShow in host window " + std::to_string(target.windowId));
        break;
    case ShowTarget::Kind::RootWindow:
        transcript_.add("runShow on the root window");
        break;
    }
}

void FakeModeLauncher::showOptionsDialog()
{
    transcript_.add("showOptionsDialog");
}

void FakeModeLauncher::showAboutBox()
{
    transcript_.add("showAboutBox");
}

}  // namespace tavorine::fakes
