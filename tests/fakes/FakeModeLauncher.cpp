#include "fakes/FakeModeLauncher.h"

namespace tavorine::fakes {

FakeModeLauncher::FakeModeLauncher(Transcript& transcript) : transcript_(transcript)
{
}

void FakeModeLauncher::runShow(const ShowSettings& show)
{
    shows_.push_back(show);
    transcript_.add("runShow");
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
