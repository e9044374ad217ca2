#include "demo/DemoTunes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavorine {

namespace {

// General MIDI programs, counted from 0.
enum Program {
    kPiano = 0,
    kCelesta = 8,
    kMusicBox = 10,
    kVibraphone = 11,
    kNylonGuitar = 24,
    kAcousticBass = 32,
    kFretlessBass = 35,
    kCello = 42,
    kHarp = 46,
    kStrings = 48,
    kSlowStrings = 49,
    kFlute = 73,
    kWarmPad = 89,
};

constexpr int kTicksPerBeat = 480;

struct Range {
    int low;
    int high;
};

// Beats from the start of the tune, the end one excluded.
struct Window {
    double from;
    double until;

    bool holds(double beat) const { return beat >= from && beat < until; }
};

struct Chord {
    std::vector<int> tones;  // pitch classes, root first
    int bass;                // pitch class
    double beat;
    double beats;
};

using Progression = std::vector<Chord>;

[[noreturn]] void bad(std::string_view what, std::string_view text)
{
    throw std::invalid_argument(std::string(what) + " \"" + std::string(text) + "\"");
}

// "|" only marks bars for the reader.
std::vector<std::string_view> words(std::string_view text)
{
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while ((at = text.find_first_not_of(" \n|", at)) != std::string_view::npos) {
        const std::size_t end = std::min(text.find_first_of(" \n|", at), text.size());
        out.push_back(text.substr(at, end - at));
        at = end;
    }
    return out;
}

// "A5:1.5" is the name "A5" lasting one and a half beats.
std::pair<std::string_view, double> nameAndBeats(std::string_view word)
{
    const std::size_t colon = word.find(':');
    if (colon == std::string_view::npos)
        bad("no length in", word);
    const std::string length(word.substr(colon + 1));
    char* end = nullptr;
    const double beats = std::strtod(length.c_str(), &end);
    if (end == length.c_str() || *end != '\0' || !(beats > 0))
        bad("bad length in", word);
    return {word.substr(0, colon), beats};
}

// Semitones above C of a letter with its sharps and flats.
int semitones(std::string_view name)
{
    static constexpr int kNatural[] = {9, 11, 0, 2, 4, 5, 7};
    if (name.empty() || name[0] < 'A' || name[0] > 'G')
        bad("bad note name", name);
    int value = kNatural[name[0] - 'A'];
    for (char accidental : name.substr(1)) {
        if (accidental == '#')
            ++value;
        else if (accidental == 'b')
            --value;
        else
            bad("bad note name", name);
    }
    return value;
}

int pitchClass(std::string_view name)
{
    return (semitones(name) % 12 + 12) % 12;
}

// Middle C is "C4", key 60.
int key(std::string_view name)
{
    const std::size_t digit = name.find_first_of("0123456789");
    if (digit == std::string_view::npos || digit == 0)
        bad("no octave in", name);
    const std::string octave(name.substr(digit));
    if (octave.find_first_not_of("0123456789") != std::string::npos)
        bad("bad octave in", name);
    return semitones(name.substr(0, digit)) + 12 * (std::stoi(octave) + 1);
}

std::vector<int> chordTones(int root, std::string_view quality, std::string_view symbol)
{
    struct Shape {
        std::string_view quality;
        std::vector<int> intervals;
    };
    static const Shape kShapes[] = {
        {"", {0, 4, 7}},        {"m", {0, 3, 7}},       {"7", {0, 4, 7, 10}}, {"maj7", {0, 4, 7, 11}},
        {"m7", {0, 3, 7, 10}},  {"sus4", {0, 5, 7}},    {"sus2", {0, 2, 7}},  {"add9", {0, 2, 4, 7}},
    };
    for (const Shape& shape : kShapes) {
        if (shape.quality != quality)
            continue;
        std::vector<int> tones;
        for (int interval : shape.intervals)
            tones.push_back((root + interval) % 12);
        return tones;
    }
    bad("unknown chord", symbol);
}

// Symbols such as "F:4", "C/E:4" or "Gm7:2", one after another.
Progression progression(std::string_view text)
{
    Progression out;
    double beat = 0;
    for (std::string_view word : words(text)) {
        const auto [symbol, beats] = nameAndBeats(word);
        const std::size_t slash = symbol.find('/');
        const std::string_view name = symbol.substr(0, slash);
        const std::size_t rootLength = name.size() > 1 && (name[1] == '#' || name[1] == 'b') ? 2 : 1;
        const int root = pitchClass(name.substr(0, rootLength));
        const int bass = slash == std::string_view::npos ? root : pitchClass(symbol.substr(slash + 1));
        out.push_back({chordTones(root, name.substr(std::min(rootLength, name.size())), symbol), bass, beat, beats});
        beat += beats;
    }
    return out;
}

// The chord's tones stacked closely inside the range, as near as they can
// be to the previous chord's, so that the voices move as little as they can.
// Two voices a semitone apart grate on a held chord, so that is avoided.
std::vector<int> voicing(const std::vector<int>& tones, const std::vector<int>& previous, Range range)
{
    constexpr int kSemitoneCost = 24;
    const auto nearest = [](int note, const std::vector<int>& others) {
        int distance = std::numeric_limits<int>::max();
        for (int other : others)
            distance = std::min(distance, std::abs(note - other));
        return distance;
    };
    std::vector<int> best;
    int bestCost = std::numeric_limits<int>::max();
    const std::size_t count = tones.size();
    for (std::size_t inversion = 0; inversion < count; ++inversion) {
        for (int bottom = range.low; bottom <= range.high; ++bottom) {
            if (bottom % 12 != tones[inversion])
                continue;
            std::vector<int> notes{bottom};
            for (std::size_t i = 1; i < count; ++i) {
                int next = notes.back() + 1;
                while (next % 12 != tones[(inversion + i) % count])
                    ++next;
                notes.push_back(next);
            }
            if (notes.back() > range.high)
                continue;
            int cost = 0;
            for (std::size_t i = 1; i < count; ++i)
                cost += notes[i] - notes[i - 1] == 1 ? kSemitoneCost : 0;
            if (previous.empty()) {
                cost += std::abs(notes.front() + notes.back() - range.low - range.high);
            } else {
                for (int note : notes)
                    cost += nearest(note, previous);
                for (int note : previous)
                    cost += nearest(note, notes);
            }
            if (cost < bestCost) {
                bestCost = cost;
                best = notes;
            }
        }
    }
    if (best.empty())
        throw std::logic_error("a chord does not fit its range");
    return best;
}

std::vector<std::vector<int>> voicings(const Progression& chords, Range range)
{
    std::vector<std::vector<int>> out;
    for (const Chord& chord : chords)
        out.push_back(voicing(chord.tones, out.empty() ? std::vector<int>{} : out.back(), range));
    return out;
}

int bassKey(int pitchClass, Range range)
{
    return range.low + ((pitchClass - range.low) % 12 + 12) % 12;
}

std::uint32_t ticks(double beat)
{
    return std::uint32_t(std::lround(beat * kTicksPerBeat));
}

class Score {
public:
    explicit Score(double beatsPerMinute) : midi_(kTicksPerBeat) { tempo(0, beatsPerMinute); }

    // Each part has a track and a channel of its own.
    int part(int program)
    {
        const int count = int(parts_.size());
        // Channel 10 is the drum kit.
        const int channel = count < 9 ? count : count + 1;
        const int track = midi_.addTrack();
        midi_.programChange(track, 0, channel, program);
        parts_.push_back({track, channel});
        return count;
    }

    void note(int part, double beat, double beats, int key, int velocity)
    {
        const Part& p = parts_.at(std::size_t(part));
        midi_.note(p.track, ticks(beat), ticks(beat + beats) - ticks(beat), p.channel, key, velocity);
        end_ = std::max(end_, beat + beats);
    }

    void tempo(double beat, double beatsPerMinute)
    {
        midi_.tempo(0, ticks(beat), std::uint32_t(std::lround(60e6 / beatsPerMinute)));
        beatsPerMinute_ = beatsPerMinute;
    }

    // Slows evenly, half a beat at a time, and stays at the slower tempo.
    void ritardando(Window window, double beatsPerMinute)
    {
        const double from = beatsPerMinute_;
        const int steps = int(std::lround((window.until - window.from) * 2));
        for (int step = 1; step <= steps; ++step)
            tempo(window.from + step * 0.5, from + (beatsPerMinute - from) * step / steps);
    }

    // The tail leaves the last notes time to die away before the tune ends.
    MidiWriter finish(double tailBeats)
    {
        midi_.endAt(0, ticks(end_ + tailBeats));
        return midi_;
    }

private:
    struct Part {
        int track;
        int channel;
    };

    MidiWriter midi_;
    std::vector<Part> parts_;
    double beatsPerMinute_ = 0;
    double end_ = 0;
};

// Notes such as "F#5:1.5" and rests "-:1". Notes shorter than a beat are
// passing notes and go a little softer.
void melody(Score& score, int part, double beat, std::string_view notes, int velocity)
{
    for (std::string_view word : words(notes)) {
        const auto [name, beats] = nameAndBeats(word);
        if (name != "-")
            score.note(part, beat, beats, key(name), beats < 1 ? velocity - 6 : velocity);
        beat += beats;
    }
}

void sustained(Score& score, int part, const Progression& chords, Window window, Range range, int velocity)
{
    const auto voiced = voicings(chords, range);
    for (std::size_t i = 0; i < chords.size(); ++i) {
        if (!window.holds(chords[i].beat))
            continue;
        for (int key : voiced[i])
            score.note(part, chords[i].beat, chords[i].beats, key, velocity);
    }
}

// The closing chord held to its end, its voices letting go one at a time
// from the top, `release` beats apart, so that it thins out rather than stops.
void closing(Score& score, int part, const Progression& chords, double release, Range range, int velocity)
{
    const Chord& chord = chords.back();
    const std::vector<int> keys = voicings(chords, range).back();
    for (std::size_t i = 0; i < keys.size(); ++i)
        score.note(part, chord.beat, chord.beats - double(keys.size() - 1 - i) * release, keys[i], velocity);
}

// The chord's bass note on every pulse; with `alternate` every other pulse
// goes to the fifth instead, as a plucked bass walks.
void bassLine(Score& score, int part, const Progression& chords, Window window, double pulse, bool alternate,
              Range range, int velocity)
{
    for (const Chord& chord : chords) {
        if (!window.holds(chord.beat))
            continue;
        const int bass = bassKey(chord.bass, range);
        const int fifth = bassKey((chord.tones.front() + 7) % 12, range);
        int count = 0;
        for (double at = 0; at < chord.beats; at += pulse, ++count) {
            const int key = alternate && count % 2 == 1 ? fifth : bass;
            score.note(part, chord.beat + at, std::min(pulse, chord.beats - at), key,
                       count == 0 ? velocity : velocity - 6);
        }
    }
}

// A tone of a broken chord: 0 is the bass, 1 and up climb the chord voiced
// above it, past its top into the octave above.
int brokenTone(char step, int bass, const std::vector<int>& upper)
{
    if (step < '0' || step > '9')
        bad("bad broken chord step", std::string_view(&step, 1));
    const int index = step - '0';
    if (index == 0)
        return bass;
    const int count = int(upper.size());
    return upper[std::size_t((index - 1) % count)] + 12 * ((index - 1) / count);
}

// Each tone rings on, as under a held pedal, until it comes round again or
// the chord changes.
void broken(Score& score, int part, const Progression& chords, Window window, std::string_view pattern, double step,
            Range bassRange, Range range, int velocity)
{
    const auto voiced = voicings(chords, range);
    for (std::size_t c = 0; c < chords.size(); ++c) {
        const Chord& chord = chords[c];
        if (!window.holds(chord.beat))
            continue;
        const int bass = bassKey(chord.bass, bassRange);
        const int steps = int(std::lround(chord.beats / step));
        for (int s = 0; s < steps; ++s) {
            const char tone = pattern[std::size_t(s) % pattern.size()];
            int again = s + 1;
            while (again < steps && pattern[std::size_t(again) % pattern.size()] != tone)
                ++again;
            const int accent = s == 0 ? 6 : (s * step == std::floor(s * step) ? 0 : -4);
            score.note(part, chord.beat + s * step, (again - s) * step, brokenTone(tone, bass, voiced[c]),
                       velocity + accent);
        }
    }
}

// The closing chord, spread from the bass up and held to its end.
void rolled(Score& score, int part, const Progression& chords, double spread, Range bassRange, Range range,
            int velocity)
{
    const Chord& chord = chords.back();
    std::vector<int> keys = voicings(chords, range).back();
    keys.insert(keys.begin(), bassKey(chord.bass, bassRange));
    for (std::size_t i = 0; i < keys.size(); ++i)
        score.note(part, chord.beat + double(i) * spread, chord.beats - double(i) * spread, keys[i],
                   velocity - 2 * int(i));
}

// Piano over slow strings in F, with a cello beneath; violins join the
// tune the second time round.
MidiWriter pianoAndStrings()
{
    Score score(72);
    const int piano = score.part(kPiano);
    const int leftHand = score.part(kPiano);
    const int strings = score.part(kSlowStrings);
    const int violins = score.part(kStrings);
    const int cello = score.part(kCello);

    const Progression chords = progression(
        "F:4 Bb/F:4 "
        "F:4 C/E:4 Dm:4 Bb:4 F/A:4 Gm7:4 Csus4:2 C:2 F:4 "
        "Bb:4 C:4 Am:4 Dm:4 "
        "F/A:4 Gm7:4 Csus4:2 C:2 F:4 "
        "Bb/F:4 F:8");
    const double last = chords.back().beat;

    const std::string_view again =
        "D5:1 F5:1 Bb5:2 | A5:1.5 G5:0.5 E5:2 | C6:2 A5:1 E5:1 | F5:2 D5:1 E5:1 "
        "| F5:1 A5:1 C6:2 | A5:1 G5:1 F5:1 D5:1 | G5:1.5 F5:0.5 E5:2 | F5:4";
    melody(score, piano, 8,
           "A5:2 G5:1 F5:1 | E5:1.5 D5:0.5 E5:1 G5:1 | F5:1 E5:1 D5:1 A4:1 | D5:3 -:1 "
           "| C5:1 F5:1 A5:1.5 G5:0.5 | F5:1.5 D5:0.5 Bb4:1 D5:1 | F5:2 E5:2 | F5:3 -:1",
           116);
    melody(score, piano, 40, again, 116);
    melody(score, violins, 40, again, 56);
    melody(score, piano, last - 4, "D5:1 F5:1 Bb5:2 | A5:8", 108);

    broken(score, leftHand, chords, {0, last}, "01234321", 0.5, {36, 47}, {48, 62}, 76);
    rolled(score, leftHand, chords, 0.15, {36, 47}, {48, 62}, 80);
    sustained(score, strings, chords, {0, last}, {53, 69}, 62);
    closing(score, strings, chords, 2, {53, 69}, 54);
    bassLine(score, cello, chords, {8, last}, 4, false, {36, 47}, 62);
    bassLine(score, cello, chords, {last, last + 1}, 8, false, {36, 47}, 46);

    score.ritardando({last - 8, last + 4}, 50);
    return score.finish(2);
}

// A music box lullaby in D over a warm pad, a harp and a soft bass; the
// celesta, softly doubled by a vibraphone, takes the middle tune and then
// doubles the music box.
MidiWriter musicBox()
{
    Score score(84);
    const int box = score.part(kMusicBox);
    const int celesta = score.part(kCelesta);
    const int vibraphone = score.part(kVibraphone);
    const int pad = score.part(kWarmPad);
    const int harp = score.part(kHarp);
    const int bass = score.part(kFretlessBass);

    const std::string theme = "D:3 Bm:3 G:3 A:3 D/F#:3 G:3 Asus4:2 A:1 D:3 ";
    const Progression chords = progression("D:3 G/D:3 " + theme +
                                           "G:3 D/F#:3 Em:3 Bm:3 G:3 D/F#:3 Em7:3 Asus4:2 A:1 " + theme +
                                           "G/D:3 D:9");
    const double last = chords.back().beat;

    const std::string_view tune =
        "A5:1.5 B5:0.5 A5:1 | F#5:2 D5:1 | G5:1 B5:1 D6:1 | C#6:1.5 B5:0.5 A5:1 "
        "| A5:1.5 B5:0.5 A5:1 | D6:2 B5:1 | E5:1.5 F#5:0.5 E5:1 | D5:3";
    melody(score, box, 6, tune, 118);
    const std::string_view middle =
        "D5:1 G5:1 B5:1 | A5:2 F#5:1 | G5:1.5 F#5:0.5 E5:1 | F#5:3 "
        "| D5:1 G5:1 B5:1 | D6:2 A5:1 | B5:1.5 A5:0.5 G5:1 | E5:1 A5:1 C#6:1";
    melody(score, celesta, 30, middle, 116);
    melody(score, vibraphone, 30, middle, 100);
    melody(score, box, 54, tune, 118);
    melody(score, celesta, 54, tune, 84);
    melody(score, box, last - 3, "B5:1.5 A5:0.5 G5:1 | F#5:1 A5:1 D6:7", 112);

    sustained(score, pad, chords, {0, last}, {50, 66}, 60);
    closing(score, pad, chords, 1.5, {50, 66}, 56);
    broken(score, harp, chords, {0, last}, "012321", 0.5, {38, 49}, {50, 64}, 62);
    rolled(score, harp, chords, 0.2, {38, 49}, {50, 64}, 66);
    bassLine(score, bass, chords, {6, last + 1}, 3, false, {38, 49}, 80);

    score.ritardando({last - 6, last + 3}, 56);
    return score.finish(3);
}

// A nylon guitar picking under a flute in G, with a plucked bass and, the
// second time round, slow strings.
MidiWriter guitarAndFlute()
{
    Score score(76);
    const int flute = score.part(kFlute);
    const int guitar = score.part(kNylonGuitar);
    const int bass = score.part(kAcousticBass);
    const int strings = score.part(kSlowStrings);

    const std::string round = "Gmaj7:4 Cmaj7:4 Am7:4 D:4 Em7:4 Cmaj7:4 Am7:2 D:2 G:4 ";
    const Progression chords = progression("Gmaj7:4 Cmaj7:4 " + round + round + "Cmaj7:4 G:8");
    const double last = chords.back().beat;

    melody(score, flute, 8,
           "D5:1 G5:1 B5:1.5 A5:0.5 | G5:2 E5:2 | C6:1 B5:1 A5:1 E5:1 | F#5:3 -:1 "
           "| G5:1 B5:1 D6:1.5 C6:0.5 | B5:2 G5:1 E5:1 | A5:1.5 G5:0.5 F#5:1 A5:1 | G5:3 -:1 "
           "| B5:1 D6:1 F#6:1.5 E6:0.5 | E6:1 D6:1 B5:1 G5:1 | A5:1.5 C6:0.5 E6:1 C6:1 | D6:2 A5:2 "
           "| B5:1 G5:1 B5:1 D6:1 | E6:1.5 D6:0.5 B5:2 | A5:1 C6:1 F#5:1 A5:1 | G5:4 "
           "| E6:2 D6:2 | B5:6",
           96);
    broken(score, guitar, chords, {0, last}, "02341343", 0.5, {40, 51}, {52, 71}, 84);
    rolled(score, guitar, chords, 0.1, {40, 51}, {52, 71}, 86);
    bassLine(score, bass, chords, {8, last}, 2, true, {31, 42}, 86);
    bassLine(score, bass, chords, {last, last + 1}, 8, false, {31, 42}, 80);
    sustained(score, strings, chords, {40, last}, {55, 71}, 58);
    closing(score, strings, chords, 1, {55, 71}, 52);

    score.ritardando({last - 6, last + 4}, 54);
    return score.finish(3);
}

}  // namespace

std::vector<MidiWriter> demoTunes()
{
    return {pianoAndStrings(), musicBox(), guitarAndFlute()};
}

}  // namespace tavorine
