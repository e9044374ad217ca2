/*
 * Keeps at most one About box per launcher: form_ is a QPointer, which turns null once the box
 * deletes itself, so show can test it.
 */
#include "about/AboutLauncher.h"

namespace tavorine {

AboutLauncher::AboutLauncher(System& system, AboutForm::MainWindowX mainWindowX)
    : system_(system), mainWindowX_(std::move(mainWindowX))
{
}

AboutLauncher::~AboutLauncher()
{
    delete form_;
}

void AboutLauncher::show()
{
    if (form_) {
        form_->raise();
        form_->activateWindow();
        return;
    }
    form_ = new AboutForm(system_, mainWindowX_);
    form_->load();
}

}  // namespace tavorine
