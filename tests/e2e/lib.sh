# Shared by the end-to-end tests. Each test sources this with the program as
# its first argument and gets its own X server, folders, settings and lock
# folder, so tests can run side by side.

set -u

TAVORINE=${1:?usage: $0 path/to/tavorine [path/to/e2e_host_window]}
[ -x "$TAVORINE" ] || { echo "FAIL: $TAVORINE is not an executable program" >&2; exit 1; }
# Makes the window a screen-saver host would give the show (start_host).
HOST_WINDOW=${2:-}

SCREEN_W=1920
SCREEN_H=1080
# The longest a test waits for anything the program must do: a guard
# against a hang, never a measure of speed, which is bench/'s business. On a
# loaded machine a start or an exit can take seconds.
PATIENCE=30
# Longest life of one program run: a hung program fails its test instead of
# holding up the whole set.
RUN_LIMIT=90

for tool in Xvfb xdpyinfo xdotool xwininfo import convert timeout; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed" >&2
        exit 77
    fi
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/tavorine-e2e.XXXXXX")
XVFB_PID=
declare -A WRAPPER=() PROGRAM=() HOST_PID=() SIGNALLED=() TRACE_READ=() STILL_LINE=()
EXIT_CODE=

cleanup()
{
    local status=$? name
    for name in "${!WRAPPER[@]}"; do
        running "$name" || continue
        signal_program "$name" KILL
        kill -KILL "${WRAPPER[$name]}" 2>/dev/null
    done
    for name in "${!HOST_PID[@]}"; do
        kill "${HOST_PID[$name]}" 2>/dev/null
    done
    if [ "$status" -ne 0 ] && [ -n "$XVFB_PID" ] && ! child_alive "$XVFB_PID" $$; then
        wait "$XVFB_PID"
        echo "--- the X server on $DISPLAY had ended, exit code $?: $(cat "$WORK/xvfb.log")"
    fi
    [ -n "$XVFB_PID" ] && stop_x
    if [ "$status" -eq 0 ]; then
        rm -rf "$WORK"
    else
        for name in "${!WRAPPER[@]}"; do
            [ -s "$WORK/$name.err" ] && { echo "--- stderr of $name:"; cat "$WORK/$name.err"; }
        done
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

now_ms()
{
    date +%s%3N
}

# milliseconds SECONDS: "1.5" gives 1500.
milliseconds()
{
    local whole=${1%%.*} fraction=000
    [[ $1 == *.* ]] && fraction=${1#*.}000
    echo $((10#${whole:-0} * 1000 + 10#${fraction:0:3}))
}

# wait_until SECONDS COMMAND...: polls until COMMAND succeeds; false when the
# deadline passes first.
wait_until()
{
    local deadline=$(($(now_ms) + $(milliseconds "$1")))
    shift
    until "$@"; do
        [ "$(now_ms)" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

# The number is claimed through the server's lock file, which -displayfd
# would skip: a server that is shutting down keeps its lock until its sockets
# are gone, so a new one never takes over a socket about to be unlinked.
start_x()
{
    local display=$((100 + $$ % 800)) attempt
    for attempt in $(seq 20); do
        # Without -noreset the server resets whenever its last client leaves,
        # and a program connecting during the reset fails to start.
        Xvfb ":$display" -screen 0 "${SCREEN_W}x${SCREEN_H}x${SCREEN_DEPTH:-24}" -nolisten tcp -noreset \
            >"$WORK/xvfb.log" 2>&1 &
        XVFB_PID=$!
        wait_until "$PATIENCE" x_settled "$display" || fail "the X server did not start on :$display: $(cat "$WORK/xvfb.log")"
        if child_alive "$XVFB_PID" $$; then
            export DISPLAY=":$display"
            return
        fi
        wait "$XVFB_PID"
        display=$((display + 1))
    done
    fail "no free display number: $(cat "$WORK/xvfb.log")"
}

# x_settled NUMBER: our server answers there, or it has given up on the number.
x_settled()
{
    child_alive "$XVFB_PID" $$ || return 0
    [ "$(tr -d " " 2>/dev/null <"/tmp/.X$1-lock")" = "$XVFB_PID" ] && xdpyinfo -display ":$1" >/dev/null 2>&1
}

stop_x()
{
    child_alive "$XVFB_PID" $$ && kill "$XVFB_PID"
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=
}

# The program's surroundings: its own settings, its own lock folder, the X
# server above and no session bus, so a test never touches the desktop it is
# started from.
isolate()
{
    export XDG_CONFIG_HOME="$WORK/config"
    export XDG_RUNTIME_DIR="$WORK/runtime"
    mkdir -p "$XDG_CONFIG_HOME/Tavorine"
    mkdir -m 0700 "$XDG_RUNTIME_DIR"
    export QT_QPA_PLATFORM=xcb
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$WORK/no-session-bus"
    export TAVORINE_PASS_RATE=3000
    unset WAYLAND_DISPLAY TAVORINE_TRACE
    SETTINGS="$XDG_CONFIG_HOME/Tavorine/Tavorine.ini"
}

# write_settings SHOWS_FOLDER SHOW_NAME SPEED_CODE
write_settings()
{
    printf '[Configuration]\nTVRdir=%s\nSSname=%s\nSSspeed=%s\nTVRsound=0\n' "$1" "$2" "$3" >"$SETTINGS"
}

# setting KEY: its value in the settings file.
setting()
{
    sed -n "s/^$1=//p" "$SETTINGS"
}

# red_pictures FILE...: a 400x300 red PNG in each FILE.
red_pictures()
{
    local file
    for file; do
        convert -size 400x300 xc:'#ff0000' "png:$file"
    done
}

# make_package SHOWS_FOLDER SHOW_NAME: three 400x300 pictures, one colour each,
# in three formats.
make_package()
{
    local folder="$1/$2"
    mkdir -p "$folder"
    red_pictures "$folder/$2.1"
    convert -size 400x300 xc:'#00ff00' "jpeg:$folder/$2.2"
    convert -size 400x300 xc:'#0000ff' "bmp:$folder/$2.3"
}

# make_show SHOWS_FOLDER SHOW_NAME COLOUR SPEED_CODE: three pictures in one
# colour and an information file.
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

# start_program NAME ARGUMENT...: NAME labels this run in the other helpers.
# The run writes its trace to $WORK/NAME.trace.
start_program()
{
    local name=$1
    shift
    rm -f "$WORK/$name.trace"
    TRACE_READ[$name]=0
    unset "SIGNALLED[$name]"
    TAVORINE_TRACE="$WORK/$name.trace" timeout -k 2 "$RUN_LIMIT" "$TAVORINE" "$@" \
        >"$WORK/$name.out" 2>"$WORK/$name.err" &
    WRAPPER[$name]=$!
    PROGRAM[$name]=
    wait_until "$PATIENCE" program_started "$name" || fail "$name did not start"
}

# A run that ended at once leaves no program to find.
program_started()
{
    PROGRAM[$1]=$(child_of "${WRAPPER[$1]}") || not_running "$1"
}

child_of()
{
    local children
    children=$(cat "/proc/$1/task/$1/children" 2>/dev/null) || return 1
    [ -n "$children" ] && echo "${children%% *}"
}

# child_alive PID PARENT: process numbers are soon reused here, so a number
# alone proves nothing once its process has ended.
child_alive()
{
    local stat fields
    [ -n "$1" ] || return 1
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    read -r -a fields <<<"${stat##*) }"
    [ "${fields[0]}" != Z ] && [ "${fields[1]}" = "$2" ]
}

running()
{
    child_alive "${WRAPPER[$1]}" $$
}

# signal_program NAME SIGNAL: to the program itself, not its time limit.
# A program ended by SIGTERM, SIGINT or SIGHUP ends by that very signal once
# it has cleaned up, as expect_exit then expects.
signal_program()
{
    child_alive "${PROGRAM[$1]}" "${WRAPPER[$1]}" || return 1
    [ "$2" = KILL ] || SIGNALLED[$1]=$2
    kill -"$2" "${PROGRAM[$1]}"
}

not_running()
{
    ! running "$1"
}

# wait_exit NAME SECONDS: sets EXIT_CODE; false when still running at the
# deadline.
wait_exit()
{
    wait_until "$2" not_running "$1" || return 1
    wait "${WRAPPER[$1]}"
    EXIT_CODE=$?
}

# expect_exit NAME SECONDS WHY: exit code 0, or, after signal_program, the
# end by that signal.
expect_exit()
{
    local started expected=0
    started=$(now_ms)
    [ -n "${SIGNALLED[$1]:-}" ] && expected=$((128 + $(kill -l "${SIGNALLED[$1]}")))
    wait_exit "$1" "$2" || fail "$1 still runs $2 s after $3"
    [ "$EXIT_CODE" -eq "$expected" ] || fail "$1 ended with exit code $EXIT_CODE, not $expected, after $3"
    step "$1 ended after $3 in $(($(now_ms) - started)) ms, exit code $EXIT_CODE"
}

# expect_running NAME SECONDS WHY: the run must still be going after SECONDS.
expect_running()
{
    sleep "$2"
    running "$1" || { wait "${WRAPPER[$1]}"; fail "$1 ended (exit code $?) after $3"; }
}

# What a run reports in its trace (desktop/Trace.h lists the lines): tests
# wait on that, not on the clock.

# next_event NAME WORD [DETAILS]: takes the next line of NAME's trace, past
# those taken, that tells of WORD with details that start with DETAILS (an
# extended regular expression). Sets EVENT to its details, EVENT_MS to its
# time and EVENT_LINE to its number.
next_event()
{
    local found
    found=$(awk -v from="${TRACE_READ[$1]:-0}" -v word="$2" -v details="^(${3:-})" '
        NR > from && $1 == word {
            rest = $0
            sub(/^[^ ]+ [^ ]+ ?/, "", rest)
            if (rest ~ details) { print NR, $2, rest; exit }
        }' "$WORK/$1.trace" 2>/dev/null)
    [ -n "$found" ] || return 1
    read -r EVENT_LINE EVENT_MS EVENT <<<"$found"
    TRACE_READ[$1]=$EVENT_LINE
}

# wait_event NAME SECONDS WORD [DETAILS]: waits for next_event; false at the
# deadline, or as soon as the run has ended without it.
wait_event()
{
    local name=$1 deadline=$(($(now_ms) + $(milliseconds "$2")))
    shift 2
    until next_event "$name" "$@"; do
        running "$name" || { next_event "$name" "$@"; return; }
        [ "$(now_ms)" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

# skip_events NAME: takes every line NAME's trace holds so far; next_event
# then finds only what happens from now on.
skip_events()
{
    TRACE_READ[$1]=$(wc -l <"$WORK/$1.trace")
}

# trace_tail NAME: the last events of NAME's trace, for a failure's message.
trace_tail()
{
    grep -v '^second ' "$WORK/$1.trace" 2>/dev/null | tail -n 8 | tr '\n' ';'
}

# expect_event NAME WHAT WORD [DETAILS]: waits for next_event; fails naming
# WHAT when the run ends or PATIENCE runs out first.
expect_event()
{
    local name=$1 what=$2
    shift 2
    wait_event "$name" "$PATIENCE" "$@" || fail "$name never reported $what; its last events: $(trace_tail "$name")"
}

# expect_reaction NAME WHAT STATE WORD [DETAILS]: run NAME reports the event
# and that the show is STATE after it: running or stopping.
expect_reaction()
{
    local name=$1 what=$2 state=$3
    shift 3
    expect_event "$name" "$what" "$@"
    [ "${EVENT##* }" = "$state" ] || fail "$name is ${EVENT##* }, not $state, after $what: $EVENT"
}

# wait_still NAME: takes the next time the show of run NAME stands still with
# a picture on screen; sets STILL to its "width height left top", as
# picture_box gives them.
wait_still()
{
    expect_event "$1" "a picture standing still" still '[0-9]'
    STILL_LINE[$1]=$EVENT_LINE
    STILL=$(echo "$EVENT" | sed "s/x/ /; s/+/ /g; s/-/ -/g")
}

# stood_still NAME [LINE]: the picture wait_still found had not moved by line
# LINE of the trace, or by its last line.
stood_still()
{
    awk -v from="${STILL_LINE[$1]}" -v to="${2:-0}" '
        NR > from && (to == 0 || NR < to) && $1 == "moves" { moved = 1; exit }
        END { exit moved }' "$WORK/$1.trace"
}

# while_still NAME CHECK...: CHECK passes while a picture of run NAME stands
# still. It is tried again while the picture stands, as the X server may
# draw a moment behind the trace, and over up to three pictures.
while_still()
{
    local name=$1 picture
    shift
    for picture in 1 2 3; do
        wait_still "$name"
        while stood_still "$name"; do
            "$@" && return 0
            sleep 0.1
        done
    done
    return 1
}

# shows_still: a screenshot shows the picture wait_still found, whole, where
# the trace puts it.
shows_still()
{
    screenshot "$WORK/still.png"
    [ "$(picture_box "$WORK/still.png")" = "$STILL" ]
}

# titled_windows TITLE: the visible windows so titled.
titled_windows()
{
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null
}

tavorine_windows()
{
    titled_windows Tavorine
}

# first_titled TITLE: sets WINDOW to the first visible window so titled.
first_titled()
{
    WINDOW=$(titled_windows "$1" | head -n1)
    [ -n "$WINDOW" ]
}

# wait_window SECONDS: sets WINDOW to the first visible window titled Tavorine.
wait_window()
{
    wait_until "$1" first_titled Tavorine
}

# focus_window SECONDS TITLE: waits for a visible window so titled, sets
# WINDOW to it and gives it the keyboard (there is no window manager).
focus_window()
{
    wait_until "$1" first_titled "$2" || fail "no window titled $2 within $1 s"
    xdotool windowfocus --sync "$WINDOW"
}

# has_keyboard ID: the window ID has the keyboard focus.
has_keyboard()
{
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]
}

window_geometry()
{
    xwininfo -id "$1" | sed -n 's/^ *-geometry \([0-9]*x[0-9]*\).*/\1/p'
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

override_redirect()
{
    xwininfo -id "$1" | grep -q 'Override Redirect State: yes'
}

# screenshot FILE [ID]: the window, or the whole screen.
screenshot()
{
    import -window "${2:-root}" "$1"
}

# colour_count FILE COLOUR: pixels near COLOUR (JPEG shifts colours a little).
colour_count()
{
    convert "$1" -fuzz 8% -fill white -opaque "$2" -fill black +opaque white \
        -precision 16 -format "%[fx:round(mean*w*h)]" info:
}

PACKAGE_COLOURS=('#ff0000' '#00ff00' '#0000ff')

# shown_colour FILE: the package colour that covers most of FILE, if any
# covers a fair part of a picture.
shown_colour()
{
    local colour count best= most=5000
    for colour in "${PACKAGE_COLOURS[@]}"; do
        count=$(colour_count "$1" "$colour")
        if [ "$count" -gt "$most" ]; then
            most=$count
            best=$colour
        fi
    done
    [ -n "$best" ] && echo "$best"
}

# shows_colour NAME COLOUR: a screenshot, $WORK/NAME.png, shows a picture in
# COLOUR.
shows_colour()
{
    screenshot "$WORK/$1.png"
    [ "$(shown_colour "$WORK/$1.png")" = "$2" ]
}

# picture_box FILE: "width height left top" of everything that is not black.
picture_box()
{
    convert "$1" -fuzz 8% -trim -format '%w %h %X %Y' info: 2>/dev/null | tr -d '+'
}

# The slides can graze the screen's corners; a pointer move meant for the
# background waits until the top-left corner is clear.
corner_is_black()
{
    screenshot "$WORK/corner.png"
    [ "$(convert "$WORK/corner.png" -crop 60x60+0+0 -format '%[fx:maxima]' info:)" = 0 ]
}

# set_sound 0|1: music off or on in the settings write_settings made.
set_sound()
{
    sed -i "s/^TVRsound=.*/TVRsound=$1/" "$SETTINGS"
}

# message_box: sets BOX to a visible window titled Tavorine that leaves part
# of the screen uncovered; the show window covers all of it.
message_box()
{
    local window size
    BOX=
    for window in $(tavorine_windows); do
        size=$(window_geometry "$window" 2>/dev/null)
        [ -n "$size" ] && [ "$size" != "${SCREEN_W}x${SCREEN_H}" ] || continue
        BOX=$window
        return 0
    done
    return 1
}

# show_window: sets WINDOW to the visible show window, the one covering the screen.
show_window()
{
    local window
    WINDOW=
    for window in $(tavorine_windows); do
        [ "$(window_geometry "$window" 2>/dev/null)" = "${SCREEN_W}x${SCREEN_H}" ] || continue
        WINDOW=$window
        return 0
    done
    return 1
}

# start_host NAME WIDTH HEIGHT LEFT TOP: a plain window such as a screen-saver
# host makes for the show; sets HOST to its number once it is on screen.
start_host()
{
    [ -x "$HOST_WINDOW" ] || fail "no host window maker given: $HOST_WINDOW"
    "$HOST_WINDOW" "$2" "$3" "$4" "$5" >"$WORK/$1.id" 2>"$WORK/$1.host-err" &
    HOST_PID[$1]=$!
    wait_until "$PATIENCE" test -s "$WORK/$1.id" || fail "the host window $1 did not appear: $(cat "$WORK/$1.host-err")"
    HOST=$(cat "$WORK/$1.id")
}

# end_host NAME: the host goes away, and its window with it.
end_host()
{
    kill "${HOST_PID[$1]}"
    wait "${HOST_PID[$1]}" 2>/dev/null
    unset "HOST_PID[$1]"
}

# viewable_windows: the windows on the root window that are on screen. Qt
# makes helper windows of its own, which are never mapped.
viewable_windows()
{
    local window
    for window in $(xwininfo -root -children | awk '$1 ~ /^0x/ { print $1 }'); do
        xwininfo -id "$window" 2>/dev/null | grep -q 'Map State: IsViewable' && echo "$window"
    done
}
