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
#include "music/LockedSynth.h"
#include "music/OpenMpThreads.h"
#include "music/SoundFontLocator.h"
#include "music/SoundOutput.h"
#include "package/MidiFileCheck.h"

namespace tavorine {

namespace {

// Far beyond any tune; a file this large is something else misnamed.
constexpr off_t kLargestTune = 16 * 1024 * 1024;
// The most tracks FluidSynth's player takes from one file.
constexpr int kPlayerTrackLimit = 128;

// Audio in periods of this many frames, two queued: about 11 wake-ups a
// second, and a tune is heard within 0.2 s of its start. A screen saver has
// no use for lower latency, and rendered in larger blocks the same tune
// costs a fifth less; the player is timed by the rendering, so notes keep
// their places whatever the period.
constexpr int kPeriodFrames = 4096;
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

// What FluidSynth's file player refuses although the file is sound.
std::optional<std::string> beyondPlayer(const MidiFileInfo& info)
{
    if (info.smpteTiming)
        return "FluidSynth does not play SMPTE-timed files";
    if (info.escapeEvents)
        return "FluidSynth does not play files with escaped system exclusive events";
    if (info.tracks > kPlayerTrackLimit)
        return "FluidSynth plays at most " + std::to_string(kPlayerTrackLimit) + " tracks";
    return std::nullopt;
}

void toStandardError(const std::string& message) { std::cerr << "tavorine: " << message << '\n'; }

}  // namespace

FluidSynthMusicDevice::Settings FluidSynthMusicDevice::Settings::fromEnvironment()
{
    return {environment("TAVORINE_SOUNDFONT"), environment("TAVORINE_AUDIO_DRIVER"),
            environment("TAVORINE_AUDIO_FILE")};
}

FluidSynthMusicDevice::FluidSynthMusicDevice(Settings settings, Now now, Report report)
    : settings_(std::move(settings)), now_(std::move(now)), report_(report ? std::move(report) : toStandardError)
{
    quietLibraries();
}

FluidSynthMusicDevice::~FluidSynthMusicDevice() { shutdown(); }

int FluidSynthMusicDevice::mode()
{
    if (!open_)
        return kNotOpen;
    if (!playing_)
        return kOpen;
    if (fluid_player_get_status(player_) == FLUID_PLAYER_PLAYING && now_() - playStarted_ < tuneLimit_)
        return kPlaying;
    // Ended, or played on past its length as only a tune that never ends
    // does; either way the show moves on.
    stopPlayer();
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

void FluidSynthMusicDevice::shutdown()
{
    if (player_)
        stopPlayer();
    // The output first: with its thread gone, nothing renders any more.
    output_.reset();
    close();
    locked_.reset();
    if (synth_)
        delete_fluid_synth(synth_);
    synth_ = nullptr;
    setupFailed_ = false;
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
    if (const auto limit = beyondPlayer(info))
        return fail(fileName_ + " cannot be played: " + *limit);
    if (!output_) {
        // Trying again for every tune would only repeat the wait, often
        // long, for an output that is not there.
        if (setupFailed_ || !startEngine()) {
            setupFailed_ = true;
            return false;
        }
    }

    tune_ = std::move(bytes);
    const auto length = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(info.seconds) + kOverrun);
    tuneLimit_ = std::min<std::chrono::steady_clock::duration>(length, kLongestTune);
    if (!newPlayer())
        return false;
    open_ = true;
    return true;
}

bool FluidSynthMusicDevice::play()
{
    if (!open_)
        return false;
    if (mode() == kPlaying)
        return true;
    // A player that has finished does not start again; a fresh one plays
    // the tune from its beginning.
    if (fluid_player_get_status(player_) == FLUID_PLAYER_DONE) {
        deletePlayer();
        if (!newPlayer()) {
            open_ = false;
            return false;
        }
    }
    const auto lock = locked_->lock();
    if (fluid_player_play(player_) != FLUID_OK)
        return fail("cannot play " + fileName_ + because(takeFluidError()));
    playStarted_ = now_();
    playing_ = true;
    return true;
}

void FluidSynthMusicDevice::close()
{
    if (player_) {
        deletePlayer();
        // Forgets the tune's programs and controllers, so the next tune
        // starts clean; the reset only releases the notes, so they are
        // then cut off.
        const auto lock = locked_->lock();
        fluid_synth_system_reset(synth_);
        fluid_synth_all_sounds_off(synth_, -1);
    }
    tune_.clear();
    open_ = false;
    playing_ = false;
}

bool FluidSynthMusicDevice::startEngine()
{
    fluidSettings_ = new_fluid_settings();
    if (!fluidSettings_)
        return fail("cannot set up the synthesizer" + because(takeFluidError()));
    // Players are timed by the rendering of the sound, under the lock that
    // also guards deleting them.
    fluid_settings_setstr(fluidSettings_, "player.timing-source", "sample");
    fluid_settings_setint(fluidSettings_, "audio.period-size", kPeriodFrames);
    fluid_settings_setint(fluidSettings_, "audio.periods", kPeriods);
    // A screen saver should not pin a whole SoundFont in memory.
    fluid_settings_setint(fluidSettings_, "synth.lock-memory", 0);
    synth_ = new_fluid_synth(fluidSettings_);
    if (!synth_)
        return fail("cannot start the synthesizer" + because(takeFluidError()));
    locked_ = std::make_unique<LockedSynth>(synth_);
    return loadSoundFont() && startAudio();
}

bool FluidSynthMusicDevice::loadSoundFont()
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
    takeFluidError();
    keepOpenMpToThisThread();
    const int id = fluid_synth_sfload(synth_, path->c_str(), 1);
    if (id == FLUID_FAILED)
        return fail("no General MIDI SoundFont: cannot load " + *path + because(takeFluidError()));
    fluid_sfont_t* font = fluid_synth_get_sfont_by_id(synth_, id);
    if (!font || !fluid_sfont_get_preset(font, 0, 0)) {
        fluid_synth_sfunload(synth_, id, 1);
        return fail("no General MIDI SoundFont: " + *path + " has no piano at bank 0, program 0");
    }
    return true;
}

bool FluidSynthMusicDevice::startAudio()
{
    if (!settings_.audioFile.empty()) {
        auto output = openSoundOutput("file", settings_.audioFile, fluidSettings_, *locked_);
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
        auto output = openSoundOutput(driver, {}, fluidSettings_, *locked_);
        if (auto* opened = std::get_if<std::unique_ptr<SoundOutput>>(&output)) {
            output_ = std::move(*opened);
            return true;
        }
        failures += (failures.empty() ? "" : "; ") + driver + because(std::get<std::string>(output));
    }
    return fail("no sound output: " + failures);
}

bool FluidSynthMusicDevice::newPlayer()
{
    const auto lock = locked_->lock();
    takeFluidError();
    player_ = new_fluid_player(synth_);
    if (!player_)
        return fail("cannot start the MIDI player" + because(takeFluidError()));
    if (fluid_player_add_mem(player_, tune_.data(), tune_.size()) != FLUID_OK) {
        delete_fluid_player(player_);
        player_ = nullptr;
        return fail("cannot hand " + fileName_ + " to the MIDI player" + because(takeFluidError()));
    }
    return true;
}

void FluidSynthMusicDevice::stopPlayer()
{
    if (fluid_player_get_status(player_) == FLUID_PLAYER_PLAYING)
        fluid_player_stop(player_);
}

// Waits, if the sound output is in the middle of the tune, for it to finish
// that period: only then is nothing walking the player's tracks.
void FluidSynthMusicDevice::deletePlayer()
{
    stopPlayer();
    const auto lock = locked_->lock();
    delete_fluid_player(player_);
    player_ = nullptr;
}

bool FluidSynthMusicDevice::fail(const std::string& message)
{
    if (reported_.insert(message).second)
        report_(message);
    return false;
}

}  // namespace tavorine
