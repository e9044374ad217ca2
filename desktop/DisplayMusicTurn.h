#pragma once

#include <cstdint>
#include <string>

#include "show/MusicDevice.h"

struct xcb_connection_t;

namespace tavorine {

// One tune at a time for each display, whatever the number of shows on it
// (a screen-saver host runs a show for each monitor): only the show that
// holds the display's music turn plays tunes. The others read as playing,
// so their loops start no tune, and ask for the turn again at each cycle.
// The turn is the ownership of an X selection, which the X server takes
// back when its owner ends, however it ends; the next show to ask has it.
// Without an X server every show has the turn.
class DisplayMusicTurn final : public MusicDevice {
public:
    explicit DisplayMusicTurn(MusicDevice& device);
    ~DisplayMusicTurn() override;

    DisplayMusicTurn(const DisplayMusicTurn&) = delete;
    DisplayMusicTurn& operator=(const DisplayMusicTurn&) = delete;

    int mode() override;
    void setFileName(const std::string& path) override { device_.setFileName(path); }
    bool command(const std::string& name) override { return device_.command(name); }

private:
    bool haveTurn();
    void connect();

    MusicDevice& device_;
    bool connected_ = false;
    xcb_connection_t* connection_ = nullptr;
    std::uint32_t window_ = 0;
    std::uint32_t selection_ = 0;
    bool turn_ = false;
};

}  // namespace tavorine
