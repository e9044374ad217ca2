# Two shows on one display, each in a window of a screen-saver host (one a
# monitor): one tune at a time. The show that plays music ends; the other
# takes the music over at its next cycle.

. "$(dirname "$0")/lib.sh"

SHOWS=$(dirname "$TAVORINE")/../share/tavorine/shows
[ -f "$SHOWS/test/test1.mid" ] || fail "no demo show with tunes in $SHOWS/test"

start_x
isolate
make_package "$WORK/shows" t
cp "$SHOWS/test/test1.mid" "$WORK/shows/t/t1.mid"
write_settings "$WORK/shows" t 5
set_sound 1
export XDG_CACHE_HOME="$WORK/cache"

# Each show records its music in a file of its own; a show without the turn
# never opens a sound output, so it writes none.
recording() { [ -s "$WORK/$1.wav" ]; }

start_host left 640 480 0 0
left=$HOST
start_host right 640 480 640 0
right=$HOST
TAVORINE_AUDIO_FILE="$WORK/left.wav" start_program left --window-id "$left"
TAVORINE_AUDIO_FILE="$WORK/right.wav" start_program right --window-id "$right"

either() { recording left || recording right; }
wait_until 15 either || fail "neither show played music within 15 s"
# Both shows have had cycles of their own by now.
expect_running left 5 "the first tune"
expect_running right 0 "the first tune"
if recording left && recording right; then
    fail "both shows play music"
fi
if recording left; then playing=left waiting=right; else playing=right waiting=left; fi
step "the $playing show plays the music, the $waiting show none"

signal_program "$playing" TERM
wait_exit "$playing" 2 || fail "the $playing show still runs 2 s after SIGTERM"
recording "$waiting" && fail "the $waiting show played music while the other did"
wait_until 20 recording "$waiting" || fail "the $waiting show did not take the music over within 20 s"
step "the $waiting show took the music over"
signal_program "$waiting" TERM
expect_exit "$waiting" 2 "SIGTERM"
