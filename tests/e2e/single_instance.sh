# Only shows refuse a second show: while a show runs, a second /s ends at once
# and leaves the first alone, and once the first has ended /s runs again. An
# options dialog or About box left open never keeps a show from starting, and
# the dialog is still there when the show has ended.

. "$(dirname "$0")/lib.sh"

start_x
isolate
make_package "$WORK/shows" t
write_settings "$WORK/shows" t 4

# wait_show NAME: the show window is up and a picture of the package showed.
wait_show()
{
    wait_window "$PATIENCE" || fail "no window titled Tavorine within $PATIENCE s of starting $1"
    expect_event "$1" "a picture read" picture
    wait_until "$PATIENCE" eval 'screenshot "$WORK/$1.png"; shown_colour "$WORK/$1.png" >/dev/null' ||
        fail "none of the package's pictures showed within $PATIENCE s of starting $1"
}

start_program first /s
wait_show first
first_window=$WINDOW

step "second /s while the first runs"
start_program second /s
expect_exit second "$PATIENCE" "starting while another show runs"
[ "$(tavorine_windows)" = "$first_window" ] || fail "the windows titled Tavorine are now: $(tavorine_windows)"
skip_events first
expect_event first "a picture read after the second start ended" picture
wait_until "$PATIENCE" eval 'screenshot "$WORK/still.png"; shown_colour "$WORK/still.png" >/dev/null' ||
    fail "the first show stopped bringing pictures on"
signal_program first TERM || fail "first is not running"
expect_exit first "$PATIENCE" "SIGTERM"

step "/s after the first show ended"
start_program again /s
wait_show again
expect_running again 0.5 "starting after the first show ended"
signal_program again TERM || fail "again is not running"
expect_exit again "$PATIENCE" "SIGTERM"

# show_beside_dialog SWITCH TITLE: with the dialog of SWITCH open, /s runs.
show_beside_dialog()
{
    step "/s while $2 is open"
    start_program dialog "$1"
    focus_window "$PATIENCE" "$2"
    start_program beside /s
    wait_show beside
    expect_running beside 0.5 "starting beside $2"
    signal_program beside TERM || fail "the show beside $2 is not running"
    expect_exit beside "$PATIENCE" "SIGTERM"
    running dialog || fail "$2 ended with the show"
    [ -n "$(titled_windows "$2")" ] || fail "$2 is gone after the show ended"
    signal_program dialog TERM
    expect_exit dialog "$PATIENCE" "SIGTERM to $2"
}

show_beside_dialog /c 'Options for Tavorine'
show_beside_dialog '/?' About
