# tavorine-idle on a headless sway: the compositor's idle protocol
# (org_kde_kwin_idle on sway 1.7, ext-idle-notify-v1 on later ones) tells the
# idle time and the user's return (a key typed through the virtual
# keyboard), and an inhibitor on org.freedesktop.ScreenSaver holds the show
# back until released. The show is a stand-in that notes its start.
#
#   idle_sway.sh TAVORINE TAVORINE_IDLE E2E_INHIBITOR
source "$(dirname "$0")/lib.sh" "$1"
IDLE=$2 INHIBITOR=$3
source "$(dirname "$0")/idle_lib.sh"
for tool in sway wtype setpriv; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed" >&2; exit 77; }
done

IDLE_MS=3000
isolate
unset DISPLAY
start_session_bus
make_stand_in_show

# sway will not run as root: there it runs as nobody, in a runtime folder of
# its own, and the watcher reaches its socket by path.
step "a headless sway"
SWAY_RUNTIME=$WORK/sway-runtime
mkdir -m 0700 "$SWAY_RUNTIME"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    chown nobody:nogroup "$SWAY_RUNTIME"
    chmod o+x "$WORK"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
printf 'output HEADLESS-1 resolution 1280x720\n' >"$WORK/sway.config"
env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$SWAY_RUNTIME" HOME="$WORK" WLR_BACKENDS=headless \
    WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman "${as_user[@]}" sway -c "$WORK/sway.config" >"$WORK/sway.log" 2>&1 &
SESSION_PIDS+=($!)
sway_socket() { find "$SWAY_RUNTIME" -maxdepth 1 -name 'wayland-*' -type s | head -n1 | grep -q .; }
wait_until "$PATIENCE" sway_socket || fail "sway did not start: $(cat "$WORK/sway.log")"
WAYLAND_DISPLAY=$(find "$SWAY_RUNTIME" -maxdepth 1 -name 'wayland-*' -type s | head -n1)
export WAYLAND_DISPLAY

# type_key: the user at the keyboard, through sway's virtual keyboard.
type_key()
{
    wtype -k Shift_L || fail "wtype could not type into sway"
}

start_watcher --after 3s
expect_said "$PATIENCE" "watching for 3 s of idleness with the Wayland compositor's"
grep -E "org_kde_kwin_idle|ext-idle-notify-v1" "$WORK/watcher.log" >/dev/null || fail "no Wayland idle protocol chosen"

step "the compositor's idle notification starts the show"
type_key
wait_until "$PATIENCE" said "started the show" || fail "no show after the idle time"
wait_until "$PATIENCE" shows_run 1 || fail "the show was not run"
grep -q " /s\$" "$WORK/shows" || fail "the show was not started with /s: $(cat "$WORK/shows")"

stand_in_session type_key "typing"
echo "PASS"
