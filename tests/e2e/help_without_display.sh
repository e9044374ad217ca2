# --help and --version answer on standard output with no display at all;
# starts that cannot be carried out say why on standard error.

. "$(dirname "$0")/lib.sh"

unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM XSCREENSAVER_WINDOW
export XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/runtime"

# run_alone NAME EXPECTED_STATUS ARGUMENT...: output in $WORK/NAME.out and .err.
run_alone()
{
    local name=$1 expected=$2 status
    shift 2
    timeout "$PATIENCE" "$TAVORINE" "$@" >"$WORK/$name.out" 2>"$WORK/$name.err"
    status=$?
    [ "$status" -eq "$expected" ] || fail "tavorine $* ended with $status, not $expected: $(cat "$WORK/$name.err")"
    step "tavorine $* ended with $status"
}

run_alone help 0 --help
grep -q '^Usage: tavorine' "$WORK/help.out" || fail "--help printed no usage: $(cat "$WORK/help.out")"
for listed in /s /c '/?' --root --window-id --version; do
    grep -q -- " $listed" "$WORK/help.out" || fail "--help does not list $listed"
done
[ ! -s "$WORK/help.err" ] || fail "--help wrote to standard error: $(cat "$WORK/help.err")"

run_alone version 0 --version
grep -qx 'tavorine [0-9][0-9.]*' "$WORK/version.out" || fail "--version printed: $(cat "$WORK/version.out")"
[ ! -s "$WORK/version.err" ] || fail "--version wrote to standard error: $(cat "$WORK/version.err")"

run_alone nodisplay 1 /s
grep -q 'no display' "$WORK/nodisplay.err" || fail "/s without a display said: $(cat "$WORK/nodisplay.err")"
[ ! -s "$WORK/nodisplay.out" ] || fail "/s without a display wrote to standard output"

run_alone badwindow 2 --window-id nine
grep -q -- "--window-id needs an X window number.*'nine'" "$WORK/badwindow.err" ||
    fail "a bad window number said: $(cat "$WORK/badwindow.err")"
XSCREENSAVER_WINDOW=none run_alone badhost 2 --root
grep -q 'XSCREENSAVER_WINDOW' "$WORK/badhost.err" || fail "a bad host window said: $(cat "$WORK/badhost.err")"
