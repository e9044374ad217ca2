/*
 * Walks a MIDI file held in memory from header to last track and reports whether it is sound, how
 * long it plays and whether FluidSynth's player would take it. checkMidiFile reads the header,
 * then steps from chunk to chunk and gives each track to walkTrack, which checks every event up to
 * the track's end and gathers tempo changes. The tempo list is shared by all tracks, because
 * secondsAtTick needs them merged to turn the last tick into seconds. Helpers report errors as
 * text, an empty string meaning success, and the first error ends the check.
 */
#include "package/MidiFileCheck.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace tavorine {

namespace {

// The chunk header of 8 bytes and the 6 bytes of format, track count and division.
constexpr std::size_t kHeaderSize = 14;
constexpr std::size_t kChunkHeaderSize = 8;
constexpr std::uint32_t kDefaultTempo = 500000;  // microseconds a quarter note
// FluidSynth 2.3's player counts ticks in a signed 32-bit number.
constexpr std::uint64_t kMostTicks = std::numeric_limits<std::int32_t>::max();

// Each byte is widened before its shift: as a plain int, a first byte of 0x80 or more would be
// shifted into the sign bit.
std::uint32_t be32(const unsigned char* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

unsigned be16(const unsigned char* p) { return unsigned(p[0]) << 8 | p[1]; }

struct TempoChange {
    std::uint64_t tick;
    std::uint32_t microsecondsPerQuarter;
};

// The tempo list belongs to the caller and grows over all tracks; the other two fields start
// afresh for each track and are merged by checkMidiFile.
struct TrackWalk {
    std::vector<TempoChange>& tempos;
    bool escapeEvents = false;
    std::uint64_t endTick = 0;
};

// Reads forward through bytes it does not own. pos_ never passes the end, so the subtraction in
// take cannot wrap round.
class Cursor {
public:
    explicit Cursor(std::span<const unsigned char> bytes) : bytes_(bytes) {}

    bool atEnd() const { return pos_ >= bytes_.size(); }

    bool byte(unsigned char& b)
    {
        if (atEnd())
            return false;
        b = bytes_[pos_++];
        return true;
    }

    // When too few bytes are left, neither out nor the position changes. A length of zero succeeds
    // even at the end.
    bool take(std::size_t n, std::span<const unsigned char>& out)
    {
        if (bytes_.size() - pos_ < n)
            return false;
        out = bytes_.subspan(pos_, n);
        pos_ += n;
        return true;
    }

    enum class VarLen { Ok, CutOff, TooLong };

    // Each byte brings seven bits, highest first, and a set top bit says that another follows: 81
    // 48 gives 1 * 128 + 72 = 200. Four bytes make at most 28 bits, so the value cannot overflow.
    VarLen varLen(std::uint32_t& value)
    {
        value = 0;
        for (int i = 0; i < 4; ++i) {
            unsigned char b;
            if (!byte(b))
                return VarLen::CutOff;
            value = value << 7 | (b & 0x7f);
            if (!(b & 0x80))
                return VarLen::Ok;
        }
        return VarLen::TooLong;
    }

private:
    std::span<const unsigned char> bytes_;
    std::size_t pos_ = 0;
};

// Lengths the file format fixes; the synthesizer's loader refuses others too.
int fixedMetaLength(unsigned char type)
{
    switch (type) {
    case 0x2f: return 0;  // end of track
    case 0x51: return 3;  // tempo
    case 0x54: return 5;  // SMPTE offset
    case 0x58: return 4;  // time signature
    case 0x59: return 2;  // key signature
    // No fixed length: the caller accepts whatever the event states.
    default: return -1;
    }
}

std::string readLength(Cursor& in, std::uint32_t& length, const char* what)
{
    const Cursor::VarLen result = in.varLen(length);
    if (result == Cursor::VarLen::CutOff)
        return std::string(what) + " cut off at the end of the track";
    if (result == Cursor::VarLen::TooLong)
        return std::string(what) + " longer than four bytes";
    return {};
}

std::string walkTrack(std::span<const unsigned char> data, TrackWalk& walk)
{
    Cursor in(data);
    const std::string cutOff = "event cut off at the end of the track";
    std::uint64_t tick = 0;
    unsigned char running = 0;
    while (!in.atEnd()) {
        std::uint32_t delta;
        if (std::string error = readLength(in, delta, "delta time"); !error.empty())
            return error;
        // Delta times are relative to the event before; the sum is kept in 64 bits because many of
        // them can exceed 32.
        tick += delta;

        unsigned char status;
        if (!in.byte(status))
            return cutOff;
        int dataRead = 0;
        // Running status: a byte below 0x80 repeats the last channel status and is itself the
        // first data byte. After 90 3C 40, the bytes 00 3E 40 are a delta of 0 and another
        // note-on, of which only 40 is still to be read.
        if (status < 0x80) {
            if (!running)
                return "data byte where an event should start";
            status = running;
            dataRead = 1;
        }

        if (status < 0xf0) {
            running = status;
            // The mask catches 0xC0 to 0xDF, which carry one data byte; the other channel messages
            // carry two. With running status a one-byte message is already complete, and the loop
            // reads nothing.
            const int dataBytes = (status & 0xe0) == 0xc0 ? 1 : 2;  // program change, channel pressure
            for (int i = dataRead; i < dataBytes; ++i) {
                unsigned char b;
                if (!in.byte(b))
                    return cutOff;
                if (b & 0x80)
                    return "status byte inside a channel message";
            }
        } else if (status == 0xf0 || status == 0xf7) {
            // System exclusive and meta events end running status, so a data byte straight after
            // one is an error.
            running = 0;
            walk.escapeEvents = walk.escapeEvents || status == 0xf7;
            std::uint32_t length;
            if (std::string error = readLength(in, length, "system exclusive length"); !error.empty())
                return error;
            std::span<const unsigned char> payload;
            if (!in.take(length, payload))
                return cutOff;
        } else if (status == 0xff) {
            running = 0;
            unsigned char type;
            if (!in.byte(type))
                return cutOff;
            if (type & 0x80)
                return "bad meta event type";
            std::uint32_t length;
            if (std::string error = readLength(in, length, "meta event length"); !error.empty())
                return error;
            std::span<const unsigned char> payload;
            if (!in.take(length, payload))
                return cutOff;
            const int expected = fixedMetaLength(type);
            // This has to come before the tempo is read, since it guarantees the three payload
            // bytes used there.
            if (expected >= 0 && length != std::uint32_t(expected))
                return "meta event of the wrong length";
            if (type == 0x51) {
                // Three bytes, highest first: 07 A1 20 is 500000, or 120 quarter notes a minute.
                const std::uint32_t tempo = std::uint32_t(payload[0]) << 16 | payload[1] << 8 | payload[2];
                if (tempo == 0)
                    return "tempo of zero";
                walk.tempos.push_back({tick, tempo});
            }
            if (type == 0x2f) {
                // The track ends here, and bytes left in its chunk are not looked at.
                walk.endTick = tick;
                return {};
            }
        } else {
            return "undefined status byte";
        }
        walk.endTick = tick;
    }
    // Without an end-of-track event the track ends with its last event.
    return {};
}

// Adds up the stretches between tempo changes, dividing by the ticks per quarter only at the end.
// With 480 ticks a quarter, an end at 960 and a change to 250000 at 480, the sum is 480 * 500000 +
// 480 * 250000, which gives 0.75 seconds.
double secondsAtTick(std::uint64_t endTick, unsigned ticksPerQuarter, std::vector<TempoChange> tempos)
{
    // Changes arrive track by track, not in order of time. Among those at the same tick the stable
    // sort keeps file order, so the last one read takes effect and the earlier ones last zero
    // ticks.
    std::stable_sort(tempos.begin(), tempos.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    double microseconds = 0.0;
    std::uint64_t tick = 0;
    std::uint32_t tempo = kDefaultTempo;
    for (const TempoChange& change : tempos) {
        // A change at or after the end affects nothing, and after sorting neither does what
        // follows it.
        if (change.tick >= endTick)
            break;
        microseconds += double(change.tick - tick) * tempo;
        tick = change.tick;
        tempo = change.microsecondsPerQuarter;
    }
    microseconds += double(endTick - tick) * tempo;
    return microseconds / ticksPerQuarter / 1e6;
}

MidiFileInfo broken(std::string problem)
{
    MidiFileInfo info;
    info.verdict = MidiFileInfo::Verdict::Broken;
    info.problem = std::move(problem);
    return info;
}

// Why FluidSynth's file player would refuse a sound file, loading nothing
// and saying nothing, or nothing.
std::string beyondPlayer(const MidiFileInfo& info)
{
    // Only the first reason that applies is reported.
    if (info.smpteTiming)
        return "FluidSynth does not play SMPTE-timed files";
    if (info.escapeEvents)
        return "FluidSynth does not play files with escaped system exclusive events";
    if (info.tracks > MidiFileInfo::kMostTracks)
        return "FluidSynth plays at most " + std::to_string(MidiFileInfo::kMostTracks) + " tracks";
    if (info.ticks > kMostTicks)
        return "FluidSynth counts at most " + std::to_string(kMostTicks) + " ticks";
    return {};
}

// Reads four bytes; the caller has made sure that a whole chunk header is there.
bool printable(const unsigned char* id)
{
    return std::all_of(id, id + 4, [](unsigned char c) { return c >= 0x20 && c < 0x7f; });
}

}  // namespace

MidiFileInfo checkMidiFile(std::span<const unsigned char> bytes)
{
    // The verdict stays at its default, NotMidi: Broken is kept for files that do start with the
    // header mark.
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "MThd", 4) != 0) {
        MidiFileInfo info;
        info.problem = bytes.empty() ? "empty file" : "no MIDI header";
        return info;
    }
    if (bytes.size() < kHeaderSize)
        return broken("header cut off");
    if (be32(&bytes[4]) != 6)
        return broken("header of the wrong length");

    const int format = int(be16(&bytes[8]));
    const int tracks = int(be16(&bytes[10]));
    const unsigned division = be16(&bytes[12]);
    if (format > 2)
        return broken("unknown format " + std::to_string(format));
    if (tracks == 0)
        return broken("no tracks");

    // The top bit selects SMPTE timing, where the high byte is the negated frame rate and the low
    // byte the ticks a frame. E7 28 means 25 frames of 40 ticks, so 1000 ticks a second.
    const bool smpte = division & 0x8000;
    double ticksPerSecond = 0.0;
    if (smpte) {
        const int framesPerSecond = -int(static_cast<signed char>(bytes[12]));
        const unsigned ticksPerFrame = bytes[13];
        if (framesPerSecond != 24 && framesPerSecond != 25 && framesPerSecond != 29 && framesPerSecond != 30)
            return broken("unknown SMPTE frame rate");
        if (ticksPerFrame == 0)
            return broken("zero ticks a frame");
        // 29 stands for 30 drop-frame, 29.97 frames a second.
        ticksPerSecond = (framesPerSecond == 29 ? 30000.0 / 1001.0 : framesPerSecond) * ticksPerFrame;
    } else if (division == 0) {
        return broken("zero ticks a quarter note");
    }

    std::vector<TempoChange> tempos;
    bool escapeEvents = false;
    std::uint64_t endTick = 0;
    std::size_t pos = kHeaderSize;
    // Only MTrk chunks advance the count; others with a printable name are skipped. Every pass
    // moves at least 8 bytes on or returns, so the loop ends. What follows the last track promised
    // is not read.
    for (int track = 1; track <= tracks;) {
        const std::size_t left = bytes.size() - pos;
        if (left == 0)
            return broken("ends after " + std::to_string(track - 1) + " of " + std::to_string(tracks) + " tracks");
        if (left < kChunkHeaderSize)
            return broken("chunk header cut off");
        const unsigned char* id = &bytes[pos];
        if (!printable(id))
            return broken("garbage where a chunk should start");
        const std::uint32_t length = be32(id + 4);
        // Subtracting from left, known to be at least 8, avoids a sum that could overflow, and
        // keeps pos within the file for the next pass.
        if (length > left - kChunkHeaderSize)
            return broken("chunk runs past the end of the file");
        if (std::memcmp(id, "MTrk", 4) == 0) {
            TrackWalk walk{tempos};
            if (std::string error = walkTrack(bytes.subspan(pos + kChunkHeaderSize, length), walk); !error.empty())
                return broken("track " + std::to_string(track) + ": " + error);
            escapeEvents = escapeEvents || walk.escapeEvents;
            // Tracks play together, so the longest one sets the length.
            endTick = std::max(endTick, walk.endTick);
            ++track;
        }
        pos += kChunkHeaderSize + length;
    }

    MidiFileInfo info;
    info.verdict = MidiFileInfo::Verdict::Valid;
    info.format = format;
    info.tracks = tracks;
    info.smpteTiming = smpte;
    info.escapeEvents = escapeEvents;
    info.ticks = endTick;
    // SMPTE ticks have a fixed length in time, so tempo changes count only in the other case.
    info.seconds = smpte ? double(endTick) / ticksPerSecond : secondsAtTick(endTick, division, std::move(tempos));
    // Judged last, once all fields are filled in, so an unplayable file still reports its tracks
    // and length.
    info.problem = beyondPlayer(info);
    if (!info.problem.empty())
        info.verdict = MidiFileInfo::Verdict::Unplayable;
    return info;
}

}  // namespace tavorine
