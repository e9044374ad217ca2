# While a show runs, a second /s ends at once and leaves the first alone;
# once the first has ended, /s runs again.

. "$(dirname "$0")/lib.sh"

start_x
isolate
make_package "$WORK/shows" t
write_settings "$WORK/shows" t 4

start_program first /s
wait_window 5 || fail "no window titled Tavorine within 5 s"
first_window=$WINDOW
wait_until 5 eval 'screenshot "$WORK/first.png"; shown_colour "$WORK/first.png" >/dev/null' ||
    fail "none of the package's pictures showed within 5 s"

step "second /s while the first runs"
start_program second /s
expect_exit second 2 "starting while another show runs"
[ "$(tavorine_windows)" = "$first_window" ] || fail "the windows titled Tavorine are now: $(tavorine_windows)"
expect_running first 0.5 "the second start"
wait_until 5 eval 'screenshot "$WORK/still.png"; shown_colour "$WORK/still.png" >/dev/null' ||
    fail "the first show stopped bringing pictures on"
signal_program first TERM || fail "first is not running"
expect_exit first 1 "SIGTERM"

step "/s after the first show ended"
start_program again /s
wait_window 5 || fail "no window titled Tavorine within 5 s of starting again"
expect_running again 0.5 "starting after the first show ended"
signal_program again TERM || fail "again is not running"
expect_exit again 1 "SIGTERM"
