#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace tavorine {

// What a walk through a whole Standard MIDI File found.
struct MidiFileInfo {
    enum class Verdict {
        Valid,
        NotMidi,  // does not start with a MIDI header
        Broken,   // starts like one, but is truncated or malformed
    };

    Verdict verdict = Verdict::NotMidi;
    std::string problem;  // what is wrong, for a message; empty when valid

    // The rest is known only for a valid file.
    int format = 0;
    int tracks = 0;
    bool smpteTiming = false;
    bool escapeEvents = false;  // F7 events
    // Until the last track ends, all tracks playing at once and each tempo
    // change applying to all of them.
    double seconds = 0.0;
};

MidiFileInfo checkMidiFile(std::span<const unsigned char> bytes);

}  // namespace tavorine
