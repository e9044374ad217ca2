# Shared by the forms' end-to-end tests: each test sources this with the
# program and a folder for its screenshots, and gets an X server, settings
# and lock folder of its own.

set -u

TAVORINE=${1:?usage: $0 path/to/tavorine screenshot-folder}
SHOTS=${2:?usage: $0 path/to/tavorine screenshot-folder}
SCREEN_W=1920
SCREEN_H=1080
# Longest life of one program run, so that a hung program fails its test.
RUN_LIMIT=30

for tool in Xvfb xdotool xwininfo import convert timeout; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed" >&2; exit 77; }
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/tavorine-forms-e2e.XXXXXX")
mkdir -p "$SHOTS"
XVFB_PID=
PROGRAM_PID=

cleanup()
{
    local status=$?
    [ -n "$PROGRAM_PID" ] && kill -KILL "$PROGRAM_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    if [ "$status" -eq 0 ]; then
        rm -rf "$WORK"
    else
        [ -s "$WORK/program.err" ] && { echo "--- stderr of the last run:"; cat "$WORK/program.err"; }
        echo "--- files kept in $WORK"
    fi
}
trap cleanup EXIT

fail()
{
    echo "FAIL: $*" >&2
    exit 1
}

step()
{
    echo "-- $*"
}

# The server writes its display number once it accepts clients.
start_x()
{
    exec 3< <(Xvfb -displayfd 1 -screen 0 "${SCREEN_W}x${SCREEN_H}x24" -nolisten tcp 2>"$WORK/xvfb.log" & echo "pid $!")
    local word number
    read -r -t 10 word XVFB_PID <&3 || fail "the X server did not start"
    read -r -t 10 number <&3 || fail "the X server did not start: $(cat "$WORK/xvfb.log")"
    export DISPLAY=":$number"
}

# Settings, lock folder and desktop bus of the test's own.
isolate()
{
    export XDG_CONFIG_HOME="$WORK/config"
    export XDG_RUNTIME_DIR="$WORK/runtime"
    mkdir -p "$XDG_CONFIG_HOME/Tavorine"
    mkdir -m 0700 "$XDG_RUNTIME_DIR"
    export QT_QPA_PLATFORM=xcb
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$WORK/no-session-bus"
    unset WAYLAND_DISPLAY TAVORINE_TRACE
    SETTINGS="$XDG_CONFIG_HOME/Tavorine/Tavorine.ini"
}

# make_show FOLDER NAME COLOUR SPEED_CODE: three pictures in one colour and an
# information file.
make_show()
{
    local folder="$1/$2" n
    mkdir -p "$folder"
    for n in 1 2 3; do
        convert -size 400x300 "xc:$3" "png:$folder/$2.$n"
    done
    printf '%s show\r\nAn author\r\nA company\r\nwww.example.org\r\nme@example.org\r\n1.0\r\n\r\n\r\n%s\r\n3\r\n' \
        "$2" "$4" >"$folder/$2.tvr"
}

# start_program ARGUMENT...: runs the program in the background under a
# time limit, which passes on the signals it gets and hands back the
# program's exit status (124 when the limit ran out).
start_program()
{
    timeout -k 2 "$RUN_LIMIT" "$TAVORINE" "$@" >"$WORK/program.out" 2>"$WORK/program.err" &
    PROGRAM_PID=$!
}

# expect_exit_zero WHY: waits for the program, which must end with status 0.
expect_exit_zero()
{
    local status=0
    wait "$PROGRAM_PID" || status=$?
    PROGRAM_PID=
    [ "$status" -eq 0 ] || fail "the program ended with status $status after $1"
    step "the program ended with status 0 after $1"
}

# focus_window TITLE: waits for the visible window so titled, gives it the
# keyboard (there is no window manager) and sets WINDOW to it.
focus_window()
{
    WINDOW=$(xdotool search --sync --onlyvisible --name "^$1\$" | head -n1)
    [ -n "$WINDOW" ] || fail "no window titled $1"
    xdotool windowfocus --sync "$WINDOW"
}

# Through the X test extension, not sent to a window: the window may be gone
# before the key is released.
press()
{
    xdotool key "$1"
}

# window_box ID: "WIDTH HEIGHT LEFT TOP".
window_box()
{
    xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
        /Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h, x, y }'
}

# expect_centred ID WIDTH HEIGHT
expect_centred()
{
    local box
    box=$(window_box "$1")
    [ "$box" = "$2 $3 $(((SCREEN_W - $2) / 2)) $(((SCREEN_H - $3) / 2))" ] ||
        fail "window $1 is at '$box', not $2x$3 in the middle of the screen"
}

# shoot FILE [ID]: the window, or the whole screen.
shoot()
{
    if [ -n "${2:-}" ]; then import -window "$2" "$SHOTS/$1"; else import -window root "$SHOTS/$1"; fi
}

# share FILE COLOUR: how much of the picture, 0 to 1, is near COLOUR.
share()
{
    convert "$SHOTS/$1" -fuzz 6% -fill white -opaque "$2" -fill black +opaque white -format '%[fx:mean]' info:
}

at_least()
{
    awk -v value="$1" -v least="$2" 'BEGIN { exit !(value >= least) }'
}

# setting KEY: its value in the settings file.
setting()
{
    sed -n "s/^$1=//p" "$SETTINGS"
}
