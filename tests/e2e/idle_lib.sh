# Shared by the end-to-end tests of tavorine-idle, sourced after lib.sh with
# the watcher and the inhibitor maker: a session bus of the test's own, the
# watcher on it, and a player's inhibitor on org.freedesktop.ScreenSaver.

IDLE=${IDLE:?set IDLE to tavorine-idle before sourcing idle_lib.sh}
INHIBITOR=${INHIBITOR:?set INHIBITOR to e2e_inhibitor before sourcing idle_lib.sh}
for tool in dbus-daemon dbus-send; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed" >&2; exit 77; }
done

BUS_PID=
WATCHER_WRAPPER=
WATCHER=
INHIBITOR_PID=
declare -a SESSION_PIDS=()

idle_cleanup()
{
    local pid
    [ -n "$INHIBITOR_PID" ] && kill "$INHIBITOR_PID" 2>/dev/null
    [ -n "$WATCHER" ] && kill -KILL "$WATCHER" 2>/dev/null
    [ -n "$WATCHER_WRAPPER" ] && kill -KILL "$WATCHER_WRAPPER" 2>/dev/null
    for pid in "${SESSION_PIDS[@]}"; do
        kill "$pid" 2>/dev/null
    done
    [ -n "$BUS_PID" ] && kill "$BUS_PID" 2>/dev/null
    [ -s "$WORK/watcher.log" ] && [ "$1" -ne 0 ] && { echo "--- the watcher said:"; cat "$WORK/watcher.log"; }
}
trap 'status=$?; idle_cleanup "$status"; (exit "$status"); cleanup' EXIT

# A session bus of the test's own, in DBUS_SESSION_BUS_ADDRESS.
start_session_bus()
{
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$WORK/bus.address" 2>"$WORK/bus.err" &
    BUS_PID=$!
    wait_until "$PATIENCE" test -s "$WORK/bus.address" || fail "the session bus did not start: $(cat "$WORK/bus.err")"
    DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$WORK/bus.address")
    export DBUS_SESSION_BUS_ADDRESS
}

# start_watcher ARGUMENT...: the watcher, telling all (--verbose) into
# $WORK/watcher.log; WATCHER is its process.
start_watcher()
{
    timeout -k 2 "$WATCHER_LIMIT" "$IDLE" --verbose "$@" >"$WORK/watcher.log" 2>&1 &
    WATCHER_WRAPPER=$!
    wait_until "$PATIENCE" watcher_started || fail "the watcher did not start: $(cat "$WORK/watcher.log")"
}
WATCHER_LIMIT=100

watcher_started()
{
    WATCHER=$(child_of "$WATCHER_WRAPPER")
}

watcher_running()
{
    child_alive "$WATCHER" "$WATCHER_WRAPPER"
}

# said TEXT [COUNT]: the watcher has said TEXT, on at least COUNT lines.
said()
{
    [ "$(grep -cF -- "$1" "$WORK/watcher.log")" -ge "${2:-1}" ]
}

times_said()
{
    grep -cF -- "$1" "$WORK/watcher.log"
}

# expect_said SECONDS TEXT [COUNT]
expect_said()
{
    wait_until "$1" said "$2" "${3:-1}" || fail "the watcher did not say '$2' (${3:-1} times) within $1 s"
}

# The show the watcher started: its child process.
show_process()
{
    child_of "$WATCHER"
}

# take_inhibitor APPLICATION REASON: a player's inhibitor, held by a process
# of its own (INHIBITOR_PID) until release_inhibitor or leave_bus.
take_inhibitor()
{
    rm -f "$WORK/inhibitor.in"
    mkfifo "$WORK/inhibitor.in"
    "$INHIBITOR" "$1" "$2" <"$WORK/inhibitor.in" >"$WORK/inhibitor.out" 2>"$WORK/inhibitor.err" &
    INHIBITOR_PID=$!
    exec 7>"$WORK/inhibitor.in"
    wait_until "$PATIENCE" test -s "$WORK/inhibitor.out" || fail "no inhibitor: $(cat "$WORK/inhibitor.err")"
}

# By UnInhibit; the inhibitor's process stays on the bus.
release_inhibitor()
{
    echo release >&7
    wait_until "$PATIENCE" grep -qx released "$WORK/inhibitor.out" || fail "UnInhibit failed: $(cat "$WORK/inhibitor.out")"
}

# The player dies holding its inhibitor.
leave_bus()
{
    kill -KILL "$INHIBITOR_PID"
    wait "$INHIBITOR_PID" 2>/dev/null
    INHIBITOR_PID=
    exec 7>&-
}

# end_watcher SECONDS: SIGTERM, and the watcher must be gone in time.
end_watcher()
{
    kill -TERM "$WATCHER"
    wait_until "$1" not_watcher_running || fail "the watcher still runs $1 s after SIGTERM"
    wait "$WATCHER_WRAPPER"
    local code=$?
    [ "$code" -eq 0 ] || fail "the watcher ended with exit code $code after SIGTERM"
}

not_watcher_running()
{
    ! watcher_running
}

# A stand-in for the show, for sessions where what matters is when it
# starts: it notes its process in $WORK/shows and waits to be ended.
make_stand_in_show()
{
    cat >"$WORK/show" <<SCRIPT
#!/bin/sh
echo "\$\$ \$*" >>"$WORK/shows"
exec sleep 300
SCRIPT
    chmod +x "$WORK/show"
    export TAVORINE_IDLE_SHOW="$WORK/show"
}

# The number of shows the stand-in has seen start.
shows_started()
{
    [ -f "$WORK/shows" ] && wc -l <"$WORK/shows" || echo 0
}

# shows_run COUNT: the stand-in has seen COUNT shows start, or more. A
# function for wait_until, which would expand $(shows_started) only once.
shows_run()
{
    [ "$(shows_started)" -ge "$1" ]
}

# last_show_pid: the process of the stand-in show started last.
last_show_pid()
{
    tail -n1 "$WORK/shows" | cut -d' ' -f1
}

# The watcher under a test of inhibitors, taken while a show runs so that no
# show can have started before: it starts the next show only once the
# inhibitor is released, and no sooner than the idle time after.
# check_inhibitors IDLE_MS END_SHOW: END_SHOW ends the running show as the
# user would, with input.
check_inhibitors()
{
    local idle_ms=$1 end_show=$2 before released_at started_at
    step "an inhibitor taken during the show holds the next one back"
    before=$(times_said "started the show")
    take_inhibitor e2e-player "playing a film"
    expect_said "$PATIENCE" "inhibited: org.freedesktop.ScreenSaver: e2e-player (playing a film)"
    "$end_show"
    expect_said "$PATIENCE" "the show waits: org.freedesktop.ScreenSaver: e2e-player (playing a film)"
    sleep "$(printf '%d.%03d' $((idle_ms / 1000)) $((idle_ms % 1000)))"
    [ "$(times_said "started the show")" -eq "$before" ] || fail "the show started under an inhibitor"

    step "its release lets the show start, the idle time later"
    released_at=$(now_ms)
    release_inhibitor
    expect_said "$PATIENCE" "no inhibitor left"
    wait_until "$PATIENCE" said "started the show" $((before + 1)) || fail "no show after the release"
    started_at=$(now_ms)
    [ $((started_at - released_at)) -ge "$idle_ms" ] ||
        fail "the show started $((started_at - released_at)) ms after the release, before the idle time"
    step "the show started $((started_at - released_at)) ms after the release"
}

# An inhibitor whose player leaves the bus is released with it; taken while
# a show runs, and leaving it running.
check_caller_leaving()
{
    local before
    step "a player that leaves the bus takes its inhibitor with it"
    before=$(times_said "no inhibitor left")
    take_inhibitor e2e-crash "a call"
    expect_said "$PATIENCE" "inhibited: org.freedesktop.ScreenSaver: e2e-crash (a call)"
    leave_bus
    expect_said "$PATIENCE" "no inhibitor left" $((before + 1))
}

# The stand-in ends as the show would end on input: the input, then its end.
end_stand_in()
{
    local ended
    ended=$(times_said "the show ended")
    "$USER_INPUT"
    expect_said "$PATIENCE" "the user is back"
    kill "$(last_show_pid)"
    expect_said "$PATIENCE" "the show ended" $((ended + 1))
}

# The rest of a session with the stand-in show, once its first show runs:
# the user's return and the next idle period, the inhibitors, SIGTERM.
# stand_in_session USER_INPUT WHAT: USER_INPUT stands for the user's input,
# WHAT says what brings the user back.
stand_in_session()
{
    local show
    USER_INPUT=$1
    step "$2 brings the user back; the next idle period starts the show again"
    end_stand_in
    expect_said "$PATIENCE" "started the show" 2

    check_inhibitors "$IDLE_MS" end_stand_in
    check_caller_leaving

    step "SIGTERM ends the watcher and its show"
    show=$(last_show_pid)
    end_watcher "$PATIENCE"
    wait_until "$PATIENCE" eval '! kill -0 "$show" 2>/dev/null' || fail "the show outlived the watcher"
}
