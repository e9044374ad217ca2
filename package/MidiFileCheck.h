#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace tavorine {

// What a walk through a whole Standard MIDI File found.
struct MidiFileInfo {
    enum class Verdict {
        Valid,
        NotMidi,  // does not start with a MIDI header
        Broken,   // starts like one, but is truncated or malformed
        // Sound, but beyond what the synthesizer's file player takes, which
        // would drop it without a word: SMPTE timing, escaped system
        // exclusive events, more than kMostTracks tracks, or a length in
        // ticks past what it counts.
        Unplayable,
    };

    static constexpr int kMostTracks = 127;

    Verdict verdict = Verdict::NotMidi;
    std::string problem;  // what is wrong, for a message; empty when valid

    // The rest is known only for a valid or unplayable file.
    int format = 0;
    int tracks = 0;
    bool smpteTiming = false;
    bool escapeEvents = false;  // F7 events
    // The tick of the last event of the longest track.
    std::uint64_t ticks = 0;
    // Until the last track ends, all tracks playing at once and each tempo
    // change applying to all of them.
    double seconds = 0.0;
};

MidiFileInfo checkMidiFile(std::span<const unsigned char> bytes);

}  // namespace tavorine
