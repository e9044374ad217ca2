#pragma once

namespace tavorine {

// Qt ends the program by abort(), after a page of advice about reinstalling
// it, when no platform it tries can open its display: a display named that
// is not there (the X server gone, a Wayland socket left behind). Made
// before Qt starts and told once the display is open, this turns that into
// one line on standard error and exit status 1, in every mode. Qt's other
// messages of that time are held back and passed on once it is open.
class DisplayOpening {
public:
    DisplayOpening();
    ~DisplayOpening();
    DisplayOpening(const DisplayOpening&) = delete;
    DisplayOpening& operator=(const DisplayOpening&) = delete;

    // The display is open: messages go where they went before.
    void opened();

private:
    bool opened_ = false;
};

}  // namespace tavorine
