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

# d1.mid: a million notes, all at its last instant, tick 0.
bash "$(dirname "$0")/write_dense_tune.sh" "$WORK/shows/d/d1.mid"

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
    wait_window "$PATIENCE" || fail "no window titled Tavorine within $PATIENCE s"
    wait_until "$PATIENCE" test -s "$TAVORINE_AUDIO_FILE" || fail "no music was rendered within $PATIENCE s"
    sleep 1
}

step "SIGTERM while the synthesizer works through the notes"
start_in_burst busy
started=$(now_ms)
signal_program busy TERM
# The alarm would end it 2 s after the signal: the exit code tells.
wait_exit busy "$PATIENCE" || fail "the show still runs $PATIENCE s after SIGTERM"
expect_clean_end SIGTERM
step "ended $(($(now_ms) - started)) ms after SIGTERM, exit code $EXIT_CODE"

step "a pointer move while the synthesizer works through the notes"
start_in_burst moved
wait_until "$PATIENCE" corner_is_black || fail "the top-left corner never became black"
xdotool mousemove 5 5
expect_reaction moved "the first pointer move" running pointer "5,5 "
wait_until "$PATIENCE" corner_is_black || fail "the top-left corner never became black"
started=$(now_ms)
xdotool mousemove 40 40
expect_reaction moved "the second pointer move" stopping pointer "40,40 "
# The show takes a frame, the synthesizer minutes.
wait_exit moved "$PATIENCE" || fail "the show still runs $PATIENCE s after the pointer moved"
[ "$EXIT_CODE" -eq 0 ] || fail "the show ended with exit code $EXIT_CODE after the pointer moved"
step "ended $(($(now_ms) - started)) ms after the pointer moved"

step "playing on past the tune's end"
start_program long /s
wait_window "$PATIENCE" || fail "no window titled Tavorine within $PATIENCE s"
# The tune counts as ended 3 s past its length, long before the synthesizer
# is through; the next cycle stops it and starts it again.
expect_running long 16 "the tune was given up on while its notes were still being played"
signal_program long TERM
wait_exit long "$PATIENCE" || fail "the show still runs $PATIENCE s after SIGTERM"
expect_clean_end SIGTERM
