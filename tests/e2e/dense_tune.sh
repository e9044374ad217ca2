# A tune with a million notes at one instant keeps the synthesizer busy for
# minutes. The show still ends at once, by its own way out, on SIGTERM and
# on a pointer move, and it plays past the tune's end, where the device
# gives up on it, without crashing.

. "$(dirname "$0")/lib.sh"

start_x
isolate
# Sounds of tunes are kept here, not in the home folder.
export XDG_CACHE_HOME="$WORK/cache"
make_package "$WORK/shows" d
write_settings "$WORK/shows" d 5
set_sound 1
export TAVORINE_AUDIO_FILE="$WORK/music.wav"

# d1.mid: one track of 2^20 note-ons, all at its last instant, tick 0.
notes="$WORK/notes"
printf '\000\220\074\144' >"$notes"
for _ in $(seq 20); do
    cat "$notes" "$notes" >"$notes.twice"
    mv "$notes.twice" "$notes"
done
{
    printf 'MThd\000\000\000\006\000\000\000\001\001\340MTrk\000\100\000\004'
    cat "$notes"
    printf '\000\377\057\000'
} >"$WORK/shows/d/d1.mid"

# expect_clean_end WHY: the show ended by its own clean-up, and then by the
# SIGTERM it was sent (143), not by a crash nor by the alarm (SIGALRM, 142)
# that ends a show whose clean-up hangs.
expect_clean_end()
{
    [ "$EXIT_CODE" -eq 143 ] || fail "the show ended with exit code $EXIT_CODE, not by the SIGTERM it was sent, after $1"
}

# start_in_burst NAME: the show runs and its synthesizer is in the burst.
start_in_burst()
{
    start_program "$1" /s
    wait_window 5 || fail "no window titled Tavorine within 5 s"
    wait_until 5 test -s "$TAVORINE_AUDIO_FILE" || fail "no music was rendered within 5 s"
    sleep 1
}

step "SIGTERM while the synthesizer works through the notes"
start_in_burst busy
started=$(now_ms)
signal_program busy TERM
wait_exit busy 2 || fail "the show still runs 2 s after SIGTERM"
expect_clean_end SIGTERM
step "ended $(($(now_ms) - started)) ms after SIGTERM, exit code $EXIT_CODE"

step "a pointer move while the synthesizer works through the notes"
start_in_burst moved
wait_until 5 corner_is_black || fail "the top-left corner never became black"
xdotool mousemove 5 5
expect_running moved 0.5 "the first pointer move"
wait_until 5 corner_is_black || fail "the top-left corner never became black"
started=$(now_ms)
xdotool mousemove 40 40
# Seconds where the show takes a frame, and the synthesizer minutes.
wait_exit moved 5 || fail "the show still runs 5 s after the pointer moved"
[ "$EXIT_CODE" -eq 0 ] || fail "the show ended with exit code $EXIT_CODE after the pointer moved"
step "ended $(($(now_ms) - started)) ms after the pointer moved"

step "playing on past the tune's end"
start_program long /s
wait_window 5 || fail "no window titled Tavorine within 5 s"
# The tune counts as ended 3 s past its length, long before the synthesizer
# is through; the next cycle stops it and starts it again.
expect_running long 16 "the tune was given up on while its notes were still being played"
signal_program long TERM
wait_exit long 2 || fail "the show still runs 2 s after SIGTERM"
expect_clean_end SIGTERM
