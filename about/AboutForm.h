#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "startup/System.h"

class QLabel;

namespace tavorine {

class ClickLabel;

// The About box. Its OK ends the program when it was started only to show
// this box, and otherwise closes the box. A click on "Last update on:" arms
// a hidden verse, which a click at the right end of the bottom line shows.
class AboutForm : public QDialog {
public:
    using MainWindowX = std::function<std::optional<double>()>;

    AboutForm(System& system, MainWindowX mainWindowX);

    // Places the box in the middle of the screen and shows it.
    void load();

protected:
    // Esc presses OK.
    void reject() override;

private:
    void addRows();
    void addBottomLine();
    ClickLabel* addRow(const char* captionName, const char* caption, int blanks, int top, const char* valueName,
                       const char* value, int valueTop);
    void ok();
    void arm();
    void showVerse();

    System& system_;
    MainWindowX mainWindowX_;
    // Its caption is the arming state, "1" once armed.
    QLabel* Label0827_ = nullptr;
};

}  // namespace tavorine
