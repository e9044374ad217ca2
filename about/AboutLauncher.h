#pragma once

#include <QPointer>

#include "about/AboutForm.h"

namespace tavorine {

// Shows the About box: loads it when it is not open, else brings the open
// one forward as it stands. Its OK unloads it, so the next showing starts
// afresh.
class AboutLauncher {
public:
    AboutLauncher(System& system, AboutForm::MainWindowX mainWindowX);
    ~AboutLauncher();
    AboutLauncher(const AboutLauncher&) = delete;
    AboutLauncher& operator=(const AboutLauncher&) = delete;

    void show();

private:
    System& system_;
    AboutForm::MainWindowX mainWindowX_;
    QPointer<AboutForm> form_;
};

}  // namespace tavorine
