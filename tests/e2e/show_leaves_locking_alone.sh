# A running show holds back neither the session's lock nor the monitor's power
# saving: it sends the X server no screen-saver suspension, no screen-saver or
# power-saving settings, and asks the session bus for no idle inhibit. Proven
# by the requests it makes, seen through an X protocol tracer and a bus
# monitor, since the server's screen-saver state does not show a suspension.

. "$(dirname "$0")/lib.sh"

for tool in xtrace dbus-daemon dbus-monitor; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed" >&2; exit 77; }
done

start_x
isolate
make_package "$WORK/shows" t
write_settings "$WORK/shows" t 4

# A session bus of the test's own, watched from the start.
dbus-daemon --session --address="unix:path=$WORK/session-bus" --fork --print-pid >"$WORK/bus.pid" ||
    fail "no session bus"
BUS_PID=$(cat "$WORK/bus.pid")
MONITOR_PID=
TRACER_PID=
# The helpers go first; cleanup then sees the test's own exit status.
trap 'status=$?; kill $TRACER_PID $MONITOR_PID "$BUS_PID" 2>/dev/null; rm -f "$traced_socket"; (exit $status); cleanup' EXIT
export DBUS_SESSION_BUS_ADDRESS="unix:path=$WORK/session-bus"
dbus-monitor >"$WORK/bus.log" 2>&1 &
MONITOR_PID=$!
wait_until "$PATIENCE" grep -q NameAcquired "$WORK/bus.log" || fail "the bus monitor did not start: $(cat "$WORK/bus.log")"

# The program talks to the X server through the tracer on a display of its own.
# Its number is ours alone, as the real one is; a killed tracer leaves its
# socket behind, which would pass for a tracer that has not started yet.
real_display=$DISPLAY
traced=":$((${real_display#:} + 1000))"
traced_socket="/tmp/.X11-unix/X${traced#:}"
rm -f "$traced_socket"
xtrace -n -k -d "$real_display" -D "$traced" -o "$WORK/x-requests.log" >"$WORK/xtrace.out" 2>&1 &
TRACER_PID=$!
wait_until "$PATIENCE" xwininfo -root -display "$traced" >/dev/null 2>&1 ||
    fail "the X tracer did not start: $(cat "$WORK/xtrace.out")"

DISPLAY=$traced start_program show /s
wait_window "$PATIENCE" || fail "no window titled Tavorine within $PATIENCE s"
wait_until "$PATIENCE" eval 'screenshot "$WORK/show.png"; shown_colour "$WORK/show.png" >/dev/null' ||
    fail "none of the package's pictures showed within $PATIENCE s"
signal_program show TERM || fail "the show is not running"
expect_exit show "$PATIENCE" "SIGTERM"
kill "$TRACER_PID" "$MONITOR_PID"
wait "$TRACER_PID" "$MONITOR_PID" 2>/dev/null
TRACER_PID= MONITOR_PID=

grep -q 'CreateWindow' "$WORK/x-requests.log" || fail "the X tracer saw none of the show's requests"
held=$(grep -E 'MIT-SCREEN-SAVER-Request|DPMS-Request|SetScreenSaver|ForceScreenSaver' "$WORK/x-requests.log")
[ -z "$held" ] || fail "the show asked the X server: $held"
step "no screen-saver or power-saving request among $(wc -l <"$WORK/x-requests.log") lines of X requests"

asked=$(grep -n -i -E 'ScreenSaver|Inhibit|PowerManagement' "$WORK/bus.log")
[ -z "$asked" ] || fail "the show asked the session bus: $asked"
