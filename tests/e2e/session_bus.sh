# Without a session bus the program does without one, in every mode: D-Bus
# would start a bus of its own for the asker (dbus-launch and a dbus-daemon),
# which outlives the program. Dialogs opened one right after another still
# take their keys. A bus that goes away during a dialog or a show ends
# neither.

. "$(dirname "$0")/lib.sh"

for tool in dbus-launch dbus-daemon; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed" >&2; exit 77; }
done

start_x
isolate
make_show "$WORK/shows" alpha '#ff0000' 3
printf '[Configuration]\nTVRdir=%s\nTVRcombo=0\nTVRsound=0\n' "$WORK/shows" >"$WORK/before.ini"
# dbus-launch notes the bus it starts under the home folder.
export HOME="$WORK/home"
mkdir -p "$HOME"

# launched_buses: processes left with this test's surroundings.
launched_buses()
{
    local environ pid
    for environ in /proc/[0-9]*/environ; do
        grep -qs "$WORK/config" "$environ" || continue
        pid=${environ#/proc/}
        pid=${pid%/environ}
        tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -E 'dbus-(launch|daemon)'
    done
}

expect_no_bus_launched()
{
    local left
    left=$(launched_buses)
    [ -z "$left" ] || fail "$1 left a session bus behind: $left"
    [ ! -e "$HOME/.dbus" ] || fail "$1 noted a session bus of its own in $HOME/.dbus"
}

step "no session bus at all"
unset DBUS_SESSION_BUS_ADDRESS
for round in 1 2 3; do
    cp "$WORK/before.ini" "$SETTINGS"
    start_program "esc$round" /c
    focus_window "$PATIENCE" 'Options for Tavorine'
    xdotool key Escape
    expect_exit "esc$round" "$PATIENCE" "Esc in the options dialog"
    start_program "ok$round" /c
    focus_window "$PATIENCE" 'Options for Tavorine'
    xdotool key Return
    expect_exit "ok$round" "$PATIENCE" "Return in the options dialog opened right after"
    [ "$(setting SSname)" = alpha ] || fail "Return stored no show: $(cat "$SETTINGS")"
done
expect_no_bus_launched "the options dialog"

write_settings "$WORK/shows" alpha ""
start_program show /s
wait_until "$PATIENCE" eval 'screenshot "$WORK/show.png"; shown_colour "$WORK/show.png" >/dev/null' ||
    fail "no picture showed within $PATIENCE s"
signal_program show TERM || fail "the show is not running"
expect_exit show "$PATIENCE" "SIGTERM"
start_host host 320 240 0 0
start_program hosted --window-id "$HOST"
wait_until "$PATIENCE" eval 'screenshot "$WORK/hosted.png" "$HOST"; shown_colour "$WORK/hosted.png" >/dev/null' ||
    fail "no picture showed in the host's window within $PATIENCE s"
signal_program hosted TERM || fail "the hosted show is not running"
expect_exit hosted "$PATIENCE" "SIGTERM"
start_program about '/?'
focus_window "$PATIENCE" About
signal_program about TERM
expect_exit about "$PATIENCE" "SIGTERM"
expect_no_bus_launched "the show, a host's show and the About box"

# start_bus: a session bus of the test's own; sets BUS_PID.
start_bus()
{
    dbus-daemon --session --address="unix:path=$WORK/bus" --fork --print-pid >"$WORK/bus.pid" ||
        fail "the session bus did not start"
    BUS_PID=$(cat "$WORK/bus.pid")
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$WORK/bus"
}

step "the session bus goes away during the options dialog"
start_bus
cp "$WORK/before.ini" "$SETTINGS"
start_program lost-dialog /c
focus_window "$PATIENCE" 'Options for Tavorine'
kill "$BUS_PID"
expect_running lost-dialog 1 "the session bus went away"
focus_window "$PATIENCE" 'Options for Tavorine'
xdotool key Return
expect_exit lost-dialog "$PATIENCE" "Return in the options dialog"
[ "$(setting SSname)" = alpha ] || fail "Return stored no show: $(cat "$SETTINGS")"

step "the session bus goes away during a show"
start_bus
write_settings "$WORK/shows" alpha ""
start_program lost-show /s
wait_window "$PATIENCE" || fail "no window titled Tavorine within $PATIENCE s"
kill "$BUS_PID"
skip_events lost-show
expect_event lost-show "a picture read after the session bus went away" picture
wait_until "$PATIENCE" eval 'screenshot "$WORK/lost.png"; shown_colour "$WORK/lost.png" >/dev/null' ||
    fail "the show brought no picture on after the bus went away"
signal_program lost-show TERM || fail "the show is not running"
expect_exit lost-show "$PATIENCE" "SIGTERM"
