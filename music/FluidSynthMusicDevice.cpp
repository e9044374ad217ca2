#include "music/FluidSynthMusicDevice.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fluidsynth.h>

#include "music/FluidLog.h"
#include "music/SoundFontLocator.h"
#include "music/SoundKeeper.h"
#include "music/SoundOutput.h"
#include "music/Tune.h"
#include "music/TuneSource.h"
#include "package/MidiFileCheck.h"

namespace tavorine {

namespace {

// Far beyond any tune; a file this large is something else misnamed.
constexpr off_t kLargestTune = 16 * 1024 * 1024;

// Audio in periods of 4096 frames, two queued: about 11 wake-ups a second,
// and a tune is heard within 0.2 s of its start. A screen saver has no use
// for lower latency, and rendered in larger blocks the same tune costs a
// fifth less; the player is timed by the rendering, so notes keep their
// places whatever the period.
constexpr int kPeriods = 2;

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Returns why the file cannot be read, or nothing.
std::optional<std::string> readWhole(const std::string& path, std::vector<unsigned char>& bytes)
{
    // Non-blocking, so that a FIFO in place of a tune cannot hang the show.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::strerror(errno);
    std::optional<std::string> error;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        error = "not a regular file";
    } else if (info.st_size > kLargestTune) {
        error = "too large for a MIDI file";
    } else {
        bytes.resize(std::size_t(info.st_size));
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                error = std::strerror(errno);
                break;
            }
            if (n == 0)
                break;
            got += std::size_t(n);
        }
        bytes.resize(got);
    }
    ::close(fd);
    return error;
}

void toStandardError(const std::string& message) { std::cerr << "tavorine: " << message << '\n'; }

std::string standardCacheFolder()
{
    const std::string cache = environment("XDG_CACHE_HOME");
    if (!cache.empty() && cache[0] == '/')
        return cache + "/tavorine";
    const std::string home = environment("HOME");
    return home.empty() || home[0] != '/' ? std::string() : home + "/.cache/tavorine";
}

// All that a tune's sound depends on besides the tune itself.
std::string synthesisOf(fluid_settings_t* settings, const std::string& soundFont)
{
    double rate = 0, gain = 0;
    int polyphony = 0, reverb = 0, chorus = 0;
    fluid_settings_getnum(settings, "synth.sample-rate", &rate);
    fluid_settings_getnum(settings, "synth.gain", &gain);
    fluid_settings_getint(settings, "synth.polyphony", &polyphony);
    fluid_settings_getint(settings, "synth.reverb.active", &reverb);
    fluid_settings_getint(settings, "synth.chorus.active", &chorus);
    return "FluidSynth " + std::string(fluid_version_str()) + ", " + std::to_string(rate) + " Hz, gain " +
           std::to_string(gain) + ", polyphony " + std::to_string(polyphony) + ", reverb " + std::to_string(reverb) +
           ", chorus " + std::to_string(chorus) + ", periods of " + std::to_string(TuneSource::kPeriodFrames) +
           "; SoundFont " + soundFontIdentity(soundFont);
}

}  // namespace

FluidSynthMusicDevice::Settings FluidSynthMusicDevice::Settings::fromEnvironment()
{
    return {environment("TAVORINE_SOUNDFONT"), environment("TAVORINE_AUDIO_DRIVER"),
            environment("TAVORINE_AUDIO_FILE"), standardCacheFolder()};
}

FluidSynthMusicDevice::FluidSynthMusicDevice(Settings settings, Now now, Report report)
    : settings_(std::move(settings)), now_(std::move(now)), report_(report ? std::move(report) : toStandardError)
{
    quietLibraries();
}

FluidSynthMusicDevice::~FluidSynthMusicDevice()
{
    shutdown();
    releaseEngine();
}

int FluidSynthMusicDevice::mode()
{
    if (!open_)
        return kNotOpen;
    if (!playing_)
        return kOpen;
    if (source_->ended()) {
        // What it left sounding dies away until the next tune.
        playing_ = false;
        // A tune that could not be synthesized says why at once.
        if (const std::string problem = source_->synthesisProblem(); !problem.empty())
            fail(problem);
        return kOpen;
    }
    if (now_() - playStarted_ < tuneLimit_)
        return kPlaying;
    // The synthesizer is far behind the tune, as with a crowd of notes at
    // one instant; the show moves on.
    source_->stop();
    playing_ = false;
    return kOpen;
}

void FluidSynthMusicDevice::setFileName(const std::string& path) { fileName_ = path; }

bool FluidSynthMusicDevice::command(const std::string& name)
{
    if (name == "Open")
        return open();
    if (name == "Play")
        return play();
    if (name == "Close") {
        close();
        return true;
    }
    return false;
}

// What the tune holds is left to the process's end or the destructor:
// freeing a crowded tune's million events takes longer than the rest.
void FluidSynthMusicDevice::shutdown()
{
    // Silenced first, so that the output's thread is soon done with its
    // period, however crowded the tune.
    if (source_)
        source_->quit();
    output_.reset();
    tune_.reset();
    open_ = false;
    playing_ = false;
    setupFailed_ = false;
}

void FluidSynthMusicDevice::releaseEngine()
{
    source_.reset();
    keeper_.reset();
    soundFontPath_.clear();
    if (fluidSettings_)
        delete_fluid_settings(fluidSettings_);
    fluidSettings_ = nullptr;
}

bool FluidSynthMusicDevice::open()
{
    close();
    std::vector<unsigned char> bytes;
    if (const auto error = readWhole(fileName_, bytes))
        return fail("cannot read tune " + fileName_ + ": " + *error);
    const MidiFileInfo info = checkMidiFile(bytes);
    if (info.verdict == MidiFileInfo::Verdict::NotMidi)
        return fail(fileName_ + " is not a MIDI file (" + info.problem + ")");
    if (info.verdict == MidiFileInfo::Verdict::Broken)
        return fail(fileName_ + " is a broken MIDI file: " + info.problem);
    if (info.verdict == MidiFileInfo::Verdict::Unplayable)
        return fail(fileName_ + " cannot be played: " + info.problem);
    if (!output_) {
        // Trying again for every tune would only repeat the wait, often
        // long, for an output that is not there.
        if (setupFailed_ || !startEngine()) {
            setupFailed_ = true;
            return false;
        }
    }
    if (const std::string problem = source_->synthesisProblem(); !problem.empty())
        return fail(problem);

    tune_ = std::make_shared<const Tune>(Tune{std::move(bytes), info.ticks, info.seconds});
    const auto length = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(info.seconds) + kOverrun);
    tuneLimit_ = std::min<std::chrono::steady_clock::duration>(length, kLongestTune);
    open_ = true;
    return true;
}

bool FluidSynthMusicDevice::play()
{
    if (!open_)
        return false;
    if (mode() == kPlaying)
        return true;
    source_->start(tune_);
    playStarted_ = now_();
    playing_ = true;
    return true;
}

void FluidSynthMusicDevice::close()
{
    if (open_ && source_)
        source_->stop();
    tune_.reset();
    open_ = false;
    playing_ = false;
}

bool FluidSynthMusicDevice::startEngine()
{
    releaseEngine();
    fluidSettings_ = new_fluid_settings();
    if (!fluidSettings_)
        return fail("cannot set up the synthesizer" + because(takeFluidError()));
    // Players are timed by the rendering of the sound, on the output's
    // thread, which alone makes, drives and deletes them.
    fluid_settings_setstr(fluidSettings_, "player.timing-source", "sample");
    fluid_settings_setint(fluidSettings_, "audio.period-size", TuneSource::kPeriodFrames);
    fluid_settings_setint(fluidSettings_, "audio.periods", kPeriods);
    // A screen saver should not pin a whole SoundFont in memory.
    fluid_settings_setint(fluidSettings_, "synth.lock-memory", 0);
    if (!findSoundFont())
        return false;
    if (!settings_.cacheFolder.empty()) {
        double rate = 44100;
        fluid_settings_getnum(fluidSettings_, "synth.sample-rate", &rate);
        keeper_ = std::make_unique<SoundKeeper>(settings_.cacheFolder, synthesisOf(fluidSettings_, soundFontPath_),
                                                std::uint32_t(rate));
    }
    source_ = std::make_unique<TuneSource>(fluidSettings_, soundFontPath_, keeper_.get());
    return startAudio();
}

// The SoundFont itself is loaded by the synthesizer of each tune that is
// synthesized; a tune played from its kept sound needs none.
bool FluidSynthMusicDevice::findSoundFont()
{
    const auto path = locateSoundFont(settings_.soundFont);
    if (!path) {
        std::string tried;
        for (const std::string& candidate : standardSoundFonts())
            tried += (tried.empty() ? "" : ", ") + candidate;
        return fail("no General MIDI SoundFont: none of " + tried +
                    " exists; TAVORINE_SOUNDFONT can name one");
    }
    if (const auto problem = notASoundFont(*path))
        return fail("no General MIDI SoundFont: cannot load " + *path + ": " + *problem);
    soundFontPath_ = *path;
    return true;
}

bool FluidSynthMusicDevice::startAudio()
{
    if (!settings_.audioFile.empty()) {
        auto output = openSoundOutput("file", settings_.audioFile, fluidSettings_, *source_);
        if (auto* problem = std::get_if<std::string>(&output))
            return fail("no sound output: " + *problem);
        output_ = std::move(std::get<std::unique_ptr<SoundOutput>>(output));
        return true;
    }
    // FluidSynth does not fall back to another output by itself.
    const std::vector<std::string> drivers = settings_.audioDriver.empty()
                                                 ? std::vector<std::string>{"pulseaudio", "alsa", "sdl2"}
                                                 : std::vector<std::string>{settings_.audioDriver};
    std::string failures;
    for (const std::string& driver : drivers) {
        auto output = openSoundOutput(driver, {}, fluidSettings_, *source_);
        if (auto* opened = std::get_if<std::unique_ptr<SoundOutput>>(&output)) {
            output_ = std::move(*opened);
            return true;
        }
        failures += (failures.empty() ? "" : "; ") + driver + because(std::get<std::string>(output));
    }
    return fail("no sound output: " + failures);
}

bool FluidSynthMusicDevice::fail(const std::string& message)
{
    if (reported_.insert(message).second)
        report_(message);
    return false;
}

}  // namespace tavorine
