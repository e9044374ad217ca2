# tavorine-idle on a plain X server: the IDLETIME alarms start the real show
# after the idle time and not before, input before it starts the wait
# anew, the show ends itself on input and comes back at the next idle
# period; the X server's own screen saver coming on (as when xss-lock
# locks) ends it; an inhibitor on org.freedesktop.ScreenSaver, which the
# watcher keeps, holds it back until released or its player leaves the
# bus; a second watcher ends at once; SIGTERM ends the watcher and its show.
#
#   idle_x11.sh TAVORINE TAVORINE_IDLE E2E_INHIBITOR
source "$(dirname "$0")/lib.sh" "$1"
IDLE=$2 INHIBITOR=$3
source "$(dirname "$0")/idle_lib.sh"

IDLE_MS=3000
start_x
isolate
make_show "$WORK/shows" idle '#ff0000' 5
write_settings "$WORK/shows" idle 5
start_session_bus

# pointer_input: a move to a place other than the last.
POINTER_X=100
pointer_input()
{
    POINTER_X=$((POINTER_X == 100 ? 200 : 100))
    xdotool mousemove "$POINTER_X" 100
}

watched_since=$(now_ms)
start_watcher --after 3s
expect_said "$PATIENCE" "watching for 3 s of idleness with the X server's IDLETIME counter (SYNC alarms)"
expect_said "$PATIENCE" "keeping the inhibitors of org.freedesktop.ScreenSaver"

end_real_show()
{
    local ended
    # Ended by the watcher's SIGTERM, a show ends by that signal, not with 0.
    ended=$(times_said "the show ended: exit code 0")
    # The show ends at the second move, on the black background.
    wait_until "$PATIENCE" corner_is_black || fail "the top-left corner never became black"
    xdotool mousemove 5 5
    wait_until "$PATIENCE" corner_is_black || fail "the top-left corner never became black"
    xdotool mousemove 40 40
    expect_said "$PATIENCE" "the show ended: exit code 0" $((ended + 1))
    said "the user is back" || fail "the watcher did not see the user come back"
}

# keep_away SINCE: input every second for five seconds, and no show. LONGEST
# is the longest the user can have been idle, from SINCE or an input's start
# to the next input's end, or to the look at the log: on a busy machine the
# test itself can stall that long, and a show started then tells nothing.
keep_away()
{
    local last=$1 before after shows
    shows=$(times_said "started the show")
    LONGEST=0
    for _ in 1 2 3 4 5; do
        before=$(now_ms)
        pointer_input
        after=$(now_ms)
        [ $((after - last)) -gt "$LONGEST" ] && LONGEST=$((after - last))
        last=$before
        sleep 1
    done
    [ "$(times_said "started the show")" -eq "$shows" ] && return
    after=$(now_ms)
    [ $((after - last)) -gt "$LONGEST" ] && LONGEST=$((after - last))
    [ "$LONGEST" -ge $IDLE_MS ] ||
        fail "the show started while the user was at work: no input came more than $LONGEST ms after the one before"
    return 1
}

step "input every second for five seconds keeps the show away"
for attempt in 1 2 3; do
    keep_away "$watched_since" && break
    [ "$attempt" -lt 3 ] || fail "the test itself stalled for the idle time at each of three tries"
    step "the test stalled $LONGEST ms between inputs, long enough for a show: it is ended, and the inputs made again"
    # The inputs after it may have ended it already.
    if [ "$(times_said "the show ended")" -lt "$(times_said "started the show")" ]; then
        wait_until "$PATIENCE" show_window || fail "the show's window did not come"
        end_real_show
    fi
    watched_since=$(now_ms)
done
shows=$(times_said "started the show")
last_input=$(now_ms)
pointer_input
wait_until "$PATIENCE" said "started the show" $((shows + 1)) || fail "no show after the idle time"
started=$(now_ms)
[ $((started - last_input)) -ge $IDLE_MS ] || fail "the show started $((started - last_input)) ms after the last input"
step "the show started $((started - last_input)) ms after the last input"
wait_until "$PATIENCE" show_window || fail "the show's window did not come"
screenshot "$WORK/show.png"

step "input ends the show; the next idle period starts it again"
end_real_show
expect_said "$PATIENCE" "started the show" $((shows + 2))
wait_until "$PATIENCE" show_window || fail "the second show's window did not come"

step "the X server's screen saver ends the show; after it, the next idle period starts it again"
ended=$(times_said "the show ended")
xset s activate
expect_said "$PATIENCE" "the desktop's screen saver came on (the X server's screen saver): ending the show"
expect_said "$PATIENCE" "the show ended" $((ended + 1))
xset s reset
expect_said "$PATIENCE" "started the show" $((shows + 3))
wait_until "$PATIENCE" show_window || fail "the third show's window did not come"

check_inhibitors $IDLE_MS end_real_show
wait_until "$PATIENCE" show_window || fail "the show after the release has no window"
check_caller_leaving

step "a second watcher for the session says so and ends"
"$IDLE" --after 3s >"$WORK/second.out" 2>&1 || fail "the second watcher failed: $(cat "$WORK/second.out")"
grep -q "another tavorine-idle already watches this session" "$WORK/second.out" ||
    fail "the second watcher did not say why it ends: $(cat "$WORK/second.out")"

step "SIGTERM ends the watcher and the show it started"
show=$(show_process)
[ -n "$show" ] || fail "no show is running"
end_watcher "$PATIENCE"
! child_alive "$show" "$WATCHER" || fail "the show outlived the watcher"
no_show_window() { ! show_window; }
wait_until "$PATIENCE" no_show_window || fail "the show's window outlived the watcher"
echo "PASS"
