# With music on, the demo show's tunes sound while the show runs, and SIGTERM
# leaves a finished recording; with music off nothing sounds, and the music
# libraries are never loaded. Neither run brings up a message box.

. "$(dirname "$0")/lib.sh"

for tool in sox soxi; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed" >&2
        exit 77
    fi
done

SHOWS=$(dirname "$TAVORINE")/../share/tavorine/shows
[ -f "$SHOWS/test/test1.mid" ] || fail "no demo show with tunes in $SHOWS/test"

start_x
isolate
# Sounds of tunes are kept here, not in the home folder.
export XDG_CACHE_HOME="$WORK/cache"
write_settings "$SHOWS" test 2
# The music device records what it plays here instead of sounding it.
export TAVORINE_AUDIO_FILE="$WORK/music.wav"

# sound_figure FILE NAME: one of sox's statistics of FILE, e.g. "RMS amplitude".
sound_figure()
{
    sox "$1" -n stat 2>&1 | awk -F: -v name="$2" '{ key = $1; gsub(/ +/, " ", key) } key == name { print $2 + 0 }'
}

above()
{
    awk -v value="$1" -v limit="$2" 'BEGIN { exit !(value > limit) }'
}

picture_shows()
{
    screenshot "$WORK/screen.png"
    [ "$(convert "$WORK/screen.png" -format '%[fx:maxima]' info:)" != 0 ]
}

# show_without_box NAME SECONDS: the show comes up and runs for SECONDS
# with no message box over it.
show_without_box()
{
    local deadline
    wait_until 5 show_window || fail "$1 brought up no full-screen window within 5 s"
    wait_until 5 picture_shows || fail "$1 showed no picture within 5 s"
    deadline=$(($(now_ms) + $(milliseconds "$2")))
    while [ "$(now_ms)" -lt "$deadline" ]; do
        if message_box; then
            screenshot "$WORK/$1-box.png"
            fail "$1 brought up a $(window_geometry "$BOX") window titled Tavorine over the show"
        fi
        running "$1" || fail "$1 ended by itself"
        sleep 0.2
    done
}

# music_loaded NAME: the program has FluidSynth in its memory.
music_loaded()
{
    grep -q '/libfluidsynth\.so' "/proc/${PROGRAM[$1]}/maps"
}

step "music on"
set_sound 1
started=$(now_ms)
start_program on /s
show_without_box on 4
music_loaded on || fail "FluidSynth is not loaded while the music plays"
signal_program on TERM
expect_exit on 5 "SIGTERM"
ran=$(($(now_ms) - started))

[ -s "$TAVORINE_AUDIO_FILE" ] || fail "no recording of the music after the run"
samples=$(soxi -s "$TAVORINE_AUDIO_FILE") || fail "the recording is not a finished WAV file"
duration=$(soxi -D "$TAVORINE_AUDIO_FILE")
# Recording goes at the pace of playing: about as long as the run, not a
# whole tune rendered at once.
above "$duration" 1 && ! above "$duration" "$((ran / 1000 + 1))" ||
    fail "the recording lasts $duration s ($samples samples) after a run of $ran ms"
rms=$(sound_figure "$TAVORINE_AUDIO_FILE" "RMS amplitude")
peak=$(sound_figure "$TAVORINE_AUDIO_FILE" "Maximum amplitude")
above "$rms" 0.001 && above "$peak" 0.01 ||
    fail "the recording is too quiet to hear: RMS amplitude $rms, maximum amplitude $peak"
step "recorded $duration s of music, RMS amplitude $rms, maximum amplitude $peak"

step "music off"
rm -f "$TAVORINE_AUDIO_FILE"
set_sound 0
start_program off /s
show_without_box off 3
! music_loaded off || fail "FluidSynth was loaded with music off"
signal_program off TERM
expect_exit off 5 "SIGTERM"
if [ -s "$TAVORINE_AUDIO_FILE" ]; then
    peak=$(sound_figure "$TAVORINE_AUDIO_FILE" "Maximum amplitude")
    ! above "$peak" 0.001 || fail "music played with music off: maximum amplitude $peak"
fi
