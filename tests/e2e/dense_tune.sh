# A tune with a million notes at one instant keeps the synthesizer busy for
# seconds. SIGTERM still ends the show within 2 s, and the show plays past
# the tune's end, where the device gives up on it, without crashing.

. "$(dirname "$0")/lib.sh"

start_x
isolate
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

step "SIGTERM while the synthesizer works through the notes"
start_program busy /s
wait_window 5 || fail "no window titled Tavorine within 5 s"
wait_until 5 test -s "$TAVORINE_AUDIO_FILE" || fail "no music was rendered within 5 s"
sleep 1
started=$(now_ms)
signal_program busy TERM
wait_exit busy 2 || fail "the show still runs 2 s after SIGTERM"
step "ended $(($(now_ms) - started)) ms after SIGTERM, exit code $EXIT_CODE"

step "playing on past the tune's end"
start_program long /s
wait_window 5 || fail "no window titled Tavorine within 5 s"
# The tune counts as ended 3 s past its length, long before the synthesizer
# is through; the next cycle stops it and starts it again.
expect_running long 16 "the tune was given up on while its notes were still being played"
signal_program long TERM
wait_exit long 2 || fail "the show still runs 2 s after SIGTERM"
# Ended through its handler (by SIGTERM once clean), or after 2 s by SIGALRM:
# not by a crash.
[ "$EXIT_CODE" -eq 143 ] || [ "$EXIT_CODE" -eq 142 ] || fail "the show ended with exit code $EXIT_CODE"
