#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavorine {

// Builds a Standard MIDI File from events at absolute ticks. One track
// gives a format 0 file, more give format 1. Track 0 always exists.
class MidiWriter {
public:
    explicit MidiWriter(int ticksPerQuarter = 480);

    int ticksPerQuarter() const { return ticksPerQuarter_; }

    // Returns the new track's number.
    int addTrack();

    void tempo(int track, std::uint32_t tick, std::uint32_t microsecondsPerQuarter);
    void programChange(int track, std::uint32_t tick, int channel, int program);
    void controlChange(int track, std::uint32_t tick, int channel, int controller, int value);
    void noteOn(int track, std::uint32_t tick, int channel, int key, int velocity);
    void noteOff(int track, std::uint32_t tick, int channel, int key);
    void note(int track, std::uint32_t tick, std::uint32_t duration, int channel, int key, int velocity);

    // The track ends with its last event, or at this tick if that is later.
    void endAt(int track, std::uint32_t tick);

    std::vector<unsigned char> bytes() const;
    bool save(const std::string& path) const;

private:
    // Events at the same tick go out note-offs first, then settings, then
    // note-ons, whatever order they were added in.
    enum class Rank { NoteOff, Setting, NoteOn };

    struct Event {
        std::uint32_t tick;
        Rank rank;
        std::vector<unsigned char> data;
    };

    struct Track {
        std::vector<Event> events;
        std::uint32_t end = 0;
    };

    void add(int track, std::uint32_t tick, Rank rank, std::vector<unsigned char> data);
    static void checkTick(std::uint32_t tick);
    static unsigned char channelStatus(unsigned char kind, int channel);
    static unsigned char dataByte(int value);

    int ticksPerQuarter_;
    std::vector<Track> tracks_;
};

}  // namespace tavorine
