// Drives the music device for bench/music_cpu.sh.
//   music_cpu_play tune FILE.mid SECONDS   writes the benchmark tune
//   music_cpu_play play FILE.mid           plays it through, as the show does
//   music_cpu_play latency FILE.mid        times "Open" and "Play" to sound
//   music_cpu_play floor IN.wav OUT.wav    plays a WAV file into another in
//                                          real time, a period at a time: the
//                                          least a player of the sound costs
//   music_cpu_play poll SECONDS            wakes every 20 ms for SECONDS, as
//                                          older builds' players of this
//                                          benchmark watch a tune to its end
// The device takes its SoundFont and output from the environment; latency
// needs TAVORINE_AUDIO_FILE, whose samples it reads back.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "demo/MidiWriter.h"
#include "music/FluidSynthMusicDevice.h"
#include "package/MidiFileCheck.h"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using tavorine::FluidSynthMusicDevice;
using tavorine::MidiWriter;
using tavorine::MusicDevice;

namespace {

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Four parts, as busy as an ordinary show tune: chords, pad, bass, drums.
bool writeTune(const std::string& path, int length)
{
    MidiWriter writer(480);
    const int bars = std::max(1, length / 2);
    writer.programChange(0, 0, 0, 0);
    writer.programChange(0, 0, 1, 48);
    writer.programChange(0, 0, 2, 33);
    const int roots[] = {48, 53, 55, 50};
    for (int bar = 0; bar < bars; ++bar) {
        const auto start = std::uint32_t(bar) * 1920;
        const int root = roots[bar % 4];
        writer.note(0, start, 1900, 1, root + 12, 70);
        writer.note(0, start, 1900, 1, root + 19, 70);
        for (int beat = 0; beat < 4; ++beat) {
            const auto at = start + std::uint32_t(beat) * 480;
            for (int step : {12, 16, 19})
                writer.note(0, at, 400, 0, root + step, 90);
            writer.note(0, at, 220, 2, root - 12, 100);
            writer.note(0, at, 60, 9, beat % 2 ? 38 : 36, 110);
            writer.note(0, at, 60, 9, 42, 80);
            writer.note(0, at + 240, 60, 9, 42, 60);
        }
    }
    return writer.save(path);
}

// The tune's length in seconds, or 0 when it cannot be read.
double lengthOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return tavorine::checkMidiFile(bytes).seconds;
}

// Plays the tune to its end, then closes it as the show's next tune
// would, which keeps the sound of a first play once its last notes have
// died away. A show reads the mode once a picture cycle, so the tune's
// length is waited out before the end is watched for: waking every 20 ms
// throughout would cost about as much as the floor itself.
bool playThrough(FluidSynthMusicDevice& music, double length)
{
    if (!music.command("Play"))
        return false;
    std::this_thread::sleep_for(std::chrono::duration<double>(std::max(0.0, length - 0.5)));
    while (music.mode() == MusicDevice::kPlaying)
        std::this_thread::sleep_for(20ms);
    music.command("Close");
    std::this_thread::sleep_for(500ms);
    return true;
}

int poll(double length)
{
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(length));
    while (Clock::now() < end)
        std::this_thread::sleep_for(20ms);
    return 0;
}

// Copies the samples of a 16-bit stereo WAV file into another, 4096 frames
// every 4096 / 44100 s, as the device's file output writes them.
int floor(const std::string& in, const std::string& out)
{
    std::FILE* from = std::fopen(in.c_str(), "rb");
    std::FILE* to = std::fopen(out.c_str(), "wb");
    if (!from || !to)
        return 1;
    std::vector<unsigned char> header(44);
    if (std::fread(header.data(), 1, header.size(), from) != header.size())
        return 1;
    std::fwrite(header.data(), 1, header.size(), to);
    std::vector<unsigned char> period(4096 * 4);
    const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(4096.0 / 44100));
    auto next = Clock::now();
    std::size_t n;
    while ((n = std::fread(period.data(), 1, period.size(), from)) > 0) {
        std::fwrite(period.data(), 1, n, to);
        std::fflush(to);
        next += step;
        std::this_thread::sleep_until(next);
    }
    std::fclose(from);
    std::fclose(to);
    return 0;
}

// Where a WAV file's samples start, and how many bytes they take.
std::pair<std::size_t, std::size_t> dataChunk(const std::vector<unsigned char>& b)
{
    const auto le32 = [&b](std::size_t at) {
        return std::size_t(b[at]) | std::size_t(b[at + 1]) << 8 | std::size_t(b[at + 2]) << 16 |
               std::size_t(b[at + 3]) << 24;
    };
    for (std::size_t pos = 12; pos + 8 <= b.size(); pos += 8 + le32(pos + 4) + (le32(pos + 4) & 1)) {
        if (std::equal(b.begin() + std::ptrdiff_t(pos), b.begin() + std::ptrdiff_t(pos) + 4, "data"))
            return {pos + 8, std::min(le32(pos + 4), b.size() - pos - 8)};
    }
    return {0, 0};
}

// Seconds into the file of the first sample after `from` louder than about
// -60 dB; the file is 16-bit stereo at 44.1 kHz, as the device writes it.
double firstSound(const std::string& wav, double from)
{
    std::ifstream in(wav, std::ios::binary);
    const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    constexpr int kRate = 44100;
    const auto [start, size] = dataChunk(b);
    for (std::size_t i = std::size_t(from * kRate) * 4; i + 1 < size; i += 2) {
        const auto sample = static_cast<std::int16_t>(b[start + i] | b[start + i + 1] << 8);
        if (std::abs(int(sample)) > 32)
            return double(i / 4) / kRate;
    }
    return -1.0;
}

int latency(const std::string& tune)
{
    const char* wav = std::getenv("TAVORINE_AUDIO_FILE");
    if (!wav) {
        std::fprintf(stderr, "latency needs TAVORINE_AUDIO_FILE\n");
        return 2;
    }
    FluidSynthMusicDevice music;
    music.setFileName(tune);
    const auto coldStart = Clock::now();
    if (!music.command("Open"))
        return 1;
    // The WAV file's clock starts with the output, at the end of this "Open".
    const auto output = Clock::now();
    const double cold = seconds(output - coldStart);
    music.command("Close");
    std::this_thread::sleep_for(300ms);

    const auto warmStart = Clock::now();
    if (!music.command("Open"))
        return 1;
    const auto opened = Clock::now();
    const double playAt = seconds(Clock::now() - output);
    music.command("Play");
    std::this_thread::sleep_for(500ms);
    music.shutdown();

    const double sound = firstSound(wav, playAt);
    if (sound < 0) {
        std::fprintf(stderr, "no sound in %s\n", wav);
        return 1;
    }
    std::printf("first Open (finds the SoundFont, starts the output): %.0f ms\n", cold * 1000);
    std::printf("next Open: %.1f ms\n", seconds(opened - warmStart) * 1000);
    std::printf("Play to first sound in the file (the SoundFont loaded for it): %.1f ms\n", (sound - playAt) * 1000);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 2 ? argv[1] : "";
    if (mode == "tune" && argc == 4)
        return writeTune(argv[2], std::atoi(argv[3])) ? 0 : 1;
    if (mode == "play" && argc == 3) {
        FluidSynthMusicDevice music;
        music.setFileName(argv[2]);
        const bool played = music.command("Open") && playThrough(music, lengthOf(argv[2]));
        music.shutdown();
        return played ? 0 : 1;
    }
    if (mode == "latency" && argc == 3)
        return latency(argv[2]);
    if (mode == "floor" && argc == 4)
        return floor(argv[2], argv[3]);
    if (mode == "poll" && argc == 3)
        return poll(std::atof(argv[2]));
    std::fprintf(stderr,
                 "usage: %s tune FILE.mid SECONDS | play FILE.mid | latency FILE.mid | floor IN.wav OUT.wav | poll SECONDS\n",
                 argv[0]);
    return 2;
}
