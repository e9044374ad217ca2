#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include <fluidsynth/types.h>

#include "show/MusicDevice.h"

namespace tavorine {

class SoundKeeper;
class SoundOutput;
struct Tune;
class TuneSource;

// Plays tunes through FluidSynth. The SoundFont is found and the sound
// output started at the first "Open", and kept for the device's life; a
// tune's sound is kept in the cache folder at its first play, and played
// from there afterwards. The output's thread makes the sound, loading the
// SoundFont only for a tune that must be synthesized; the commands and the
// mode only hand a tune to it or read what it says, so none of them waits
// for the sound or the SoundFont, however much a tune asks of the
// synthesizer. Once a tune could not be synthesized for want of a
// synthesizer or a SoundFont that loads, every later "Open" fails and says
// why.
class FluidSynthMusicDevice final : public MusicDevice {
public:
    static constexpr int kOpen = 525;

    struct Settings {
        std::string soundFont;    // empty: the first standard one found
        std::string audioDriver;  // empty: pulseaudio, alsa, sdl2, first that opens
        std::string audioFile;    // a WAV file to render to instead of a sound output
        std::string cacheFolder;  // where tunes' sounds are kept; empty: nowhere

        // TAVORINE_SOUNDFONT, TAVORINE_AUDIO_DRIVER, TAVORINE_AUDIO_FILE;
        // the cache folder in $XDG_CACHE_HOME (or ~/.cache).
        static Settings fromEnvironment();
    };

    using Now = std::function<std::chrono::steady_clock::time_point()>;
    using Report = std::function<void(const std::string& message)>;

    // A tune counts as ended this long after its own length, in case the
    // synthesizer falls behind it: it is then silenced.
    static constexpr std::chrono::seconds kOverrun{3};
    static constexpr std::chrono::minutes kLongestTune{30};

    // Failures go to `report`, each cause once; to standard error unless
    // given.
    explicit FluidSynthMusicDevice(Settings settings = Settings::fromEnvironment(),
                                   Now now = std::chrono::steady_clock::now, Report report = {});
    ~FluidSynthMusicDevice() override;

    FluidSynthMusicDevice(const FluidSynthMusicDevice&) = delete;
    FluidSynthMusicDevice& operator=(const FluidSynthMusicDevice&) = delete;

    int mode() override;
    void setFileName(const std::string& path) override;
    bool command(const std::string& name) override;

    // Stops the sound and FluidSynth's threads and finishes any WAV file;
    // for the exit path, which ends the process without destructors.
    void shutdown();

private:
    bool open();
    bool play();
    void close();
    bool startEngine();
    void releaseEngine();
    bool findSoundFont();
    bool startAudio();
    bool fail(const std::string& message);

    Settings settings_;
    Now now_;
    Report report_;
    std::set<std::string> reported_;

    std::string fileName_;
    std::shared_ptr<const Tune> tune_;
    std::chrono::steady_clock::duration tuneLimit_{};
    std::chrono::steady_clock::time_point playStarted_;
    bool open_ = false;
    bool playing_ = false;

    fluid_settings_t* fluidSettings_ = nullptr;
    std::string soundFontPath_;
    std::unique_ptr<SoundKeeper> keeper_;
    std::unique_ptr<TuneSource> source_;
    std::unique_ptr<SoundOutput> output_;
    bool setupFailed_ = false;
};

}  // namespace tavorine
