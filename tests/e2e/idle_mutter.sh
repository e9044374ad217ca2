# tavorine-idle on a headless Mutter with its own session bus: GNOME's
# org.gnome.Mutter.IdleMonitor tells the idle time and the user's return
# (ResetIdletime, which Mutter offers to tests, stands in for input), and
# an inhibitor on org.freedesktop.ScreenSaver holds the show back until
# released. The show is a stand-in that notes its start.
#
#   idle_mutter.sh TAVORINE TAVORINE_IDLE E2E_INHIBITOR
source "$(dirname "$0")/lib.sh" "$1"
IDLE=$2 INHIBITOR=$3
source "$(dirname "$0")/idle_lib.sh"
command -v mutter >/dev/null || { echo "SKIP: mutter is not installed" >&2; exit 77; }

IDLE_MS=3000
isolate
unset DISPLAY
start_session_bus
make_stand_in_show

step "a headless Mutter"
MUTTER_DEBUG_RESET_IDLETIME=1 mutter --headless --virtual-monitor 1280x720 --no-x11 --wayland-display="tavorine-e2e-$$" >"$WORK/mutter.log" 2>&1 &
SESSION_PIDS+=($!)
monitor_up()
{
    dbus-send --session --print-reply --dest=org.gnome.Mutter.IdleMonitor /org/gnome/Mutter/IdleMonitor/Core \
        org.gnome.Mutter.IdleMonitor.GetIdletime >/dev/null 2>&1
}
wait_until "$PATIENCE" monitor_up || fail "Mutter's idle monitor did not come: $(cat "$WORK/mutter.log")"
export WAYLAND_DISPLAY="tavorine-e2e-$$"

# user_input: what Mutter does at each input event.
user_input()
{
    dbus-send --session --print-reply --dest=org.gnome.Mutter.IdleMonitor /org/gnome/Mutter/IdleMonitor/Core \
        org.gnome.Mutter.IdleMonitor.ResetIdletime >/dev/null || fail "ResetIdletime failed"
}

start_watcher --after 3s
expect_said "$PATIENCE" "watching for 3 s of idleness with GNOME's org.gnome.Mutter.IdleMonitor"

step "the idle watch starts the show"
user_input
wait_until "$PATIENCE" said "started the show" || fail "no show after the idle time"
wait_until "$PATIENCE" shows_run 1 || fail "the show was not run"

stand_in_session user_input "the user-active watch"
echo "PASS"
