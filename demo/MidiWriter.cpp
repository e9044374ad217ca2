/*
 * Collects MIDI events for each track and turns them into the bytes of a Standard MIDI File. The
 * event methods check their values and hand finished message bytes to add, which appends them
 * unsorted with an absolute tick and a rank. Sorting and the change from ticks to delta times wait
 * until bytes, which works on a copy, so events may be added in any order and writing can be
 * repeated. Values out of range throw, while save reports a file failure by returning false.
 */
#include "demo/MidiWriter.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace tavorine {

namespace {

// Cuts the value into 7-bit groups, lowest first, then writes them in reverse with the high bit
// set on all but the last: 200 becomes 0x81 0x48. Zero still yields one byte.
void putVarLen(std::vector<unsigned char>& out, std::uint32_t value)
{
    unsigned char groups[5];
    int count = 0;
    do {
        groups[count++] = value & 0x7f;
        value >>= 7;
    } while (value);
    while (count > 1)
        out.push_back(groups[--count] | 0x80);
    out.push_back(groups[0]);
}

void put16(std::vector<unsigned char>& out, unsigned value)
{
    out.push_back((value >> 8) & 0xff);
    out.push_back(value & 0xff);
}

void put32(std::vector<unsigned char>& out, std::uint32_t value)
{
    put16(out, value >> 16);
    put16(out, value & 0xffff);
}

}  // namespace

MidiWriter::MidiWriter(int ticksPerQuarter) : ticksPerQuarter_(ticksPerQuarter), tracks_(1)
{
    // The header field has 16 bits, and its top bit would select another kind of time division.
    if (ticksPerQuarter < 1 || ticksPerQuarter > 0x7fff)
        throw std::out_of_range("ticks a quarter note out of range");
}

int MidiWriter::addTrack()
{
    if (tracks_.size() == 0xffff)
        throw std::length_error("too many tracks");
    tracks_.emplace_back();
    return int(tracks_.size()) - 1;
}

void MidiWriter::tempo(int track, std::uint32_t tick, std::uint32_t microsecondsPerQuarter)
{
    if (microsecondsPerQuarter == 0 || microsecondsPerQuarter > 0xffffff)
        throw std::out_of_range("tempo out of range");
    add(track, tick, Rank::Setting,
        {0xff, 0x51, 0x03, static_cast<unsigned char>(microsecondsPerQuarter >> 16),
         static_cast<unsigned char>(microsecondsPerQuarter >> 8), static_cast<unsigned char>(microsecondsPerQuarter)});
}

void MidiWriter::programChange(int track, std::uint32_t tick, int channel, int program)
{
    add(track, tick, Rank::Setting, {channelStatus(0xc0, channel), dataByte(program)});
}

void MidiWriter::controlChange(int track, std::uint32_t tick, int channel, int controller, int value)
{
    add(track, tick, Rank::Setting, {channelStatus(0xb0, channel), dataByte(controller), dataByte(value)});
}

void MidiWriter::noteOn(int track, std::uint32_t tick, int channel, int key, int velocity)
{
    add(track, tick, Rank::NoteOn, {channelStatus(0x90, channel), dataByte(key), dataByte(velocity)});
}

void MidiWriter::noteOff(int track, std::uint32_t tick, int channel, int key)
{
    add(track, tick, Rank::NoteOff, {channelStatus(0x80, channel), dataByte(key), 0x40});
}

void MidiWriter::note(int track, std::uint32_t tick, std::uint32_t duration, int channel, int key, int velocity)
{
    noteOn(track, tick, channel, key, velocity);
    noteOff(track, tick + duration, channel, key);
}

void MidiWriter::endAt(int track, std::uint32_t tick)
{
    checkTick(tick);
    Track& t = tracks_.at(std::size_t(track));
    // Taking the maximum means a later call with a smaller tick cannot shorten the track.
    t.end = std::max(t.end, tick);
}

std::vector<unsigned char> MidiWriter::bytes() const
{
    std::vector<unsigned char> out{'M', 'T', 'h', 'd'};
    put32(out, 6);
    put16(out, tracks_.size() == 1 ? 0 : 1);
    put16(out, unsigned(tracks_.size()));
    put16(out, unsigned(ticksPerQuarter_));

    for (const Track& track : tracks_) {
        std::vector<Event> events = track.events;
        // Stable, so events with equal tick and rank keep the order they were added in.
        std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
            return a.tick != b.tick ? a.tick < b.tick : a.rank < b.rank;
        });
        std::vector<unsigned char> body;
        std::uint32_t tick = 0;
        unsigned char running = 0;
        for (const Event& event : events) {
            putVarLen(body, event.tick - tick);
            tick = event.tick;
            const unsigned char status = event.data.front();
            const bool channelMessage = status < 0xf0;
            // Running status: a channel message with the same status as the one before leaves that
            // byte out. A meta event resets it, so the next channel message states its status in
            // full.
            const bool repeat = channelMessage && status == running;
            body.insert(body.end(), event.data.begin() + (repeat ? 1 : 0), event.data.end());
            running = channelMessage ? status : 0;
        }
        // The maximum keeps this unsigned difference from wrapping when the last event is later
        // than the requested end.
        putVarLen(body, std::max(track.end, tick) - tick);
        body.insert(body.end(), {0xff, 0x2f, 0x00});

        out.insert(out.end(), {'M', 'T', 'r', 'k'});
        // The length precedes the events, hence the separate body.
        put32(out, std::uint32_t(body.size()));
        out.insert(out.end(), body.begin(), body.end());
    }
    return out;
}

bool MidiWriter::save(const std::string& path) const
{
    const std::vector<unsigned char> data = bytes();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    // Closing flushes, so a late write error still shows in the result.
    file.close();
    return bool(file);
}

void MidiWriter::add(int track, std::uint32_t tick, Rank rank, std::vector<unsigned char> data)
{
    checkTick(tick);
    tracks_.at(std::size_t(track)).events.push_back({tick, rank, std::move(data)});
}

void MidiWriter::checkTick(std::uint32_t tick)
{
    // Past this a delta time no longer fits the file's four-byte numbers.
    if (tick > 0x0fffffff)
        throw std::out_of_range("tick out of range");
}

unsigned char MidiWriter::channelStatus(unsigned char kind, int channel)
{
    if (channel < 0 || channel > 15)
        throw std::out_of_range("MIDI channel out of range");
    return static_cast<unsigned char>(kind | channel);
}

unsigned char MidiWriter::dataByte(int value)
{
    // A value above 127 would set the high bit and read as a status byte.
    if (value < 0 || value > 127)
        throw std::out_of_range("MIDI data value out of range");
    return static_cast<unsigned char>(value);
}

}  // namespace tavorine
