# tavorine-idle --enable writes the user's autostart entry, which passes
# desktop-file-validate and starts this very watcher, even from a folder
# whose name wants quoting; --disable removes it, and says so when there was
# none. Neither needs a display.
#
#   idle_autostart.sh TAVORINE_IDLE
set -u
IDLE=${1:?usage: $0 path/to/tavorine-idle}
command -v desktop-file-validate >/dev/null || { echo "SKIP: desktop-file-validate is not installed" >&2; exit 77; }
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tavorine-autostart.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
fail()
{
    echo "FAIL: $*" >&2
    exit 1
}

# The watcher as installed in a folder with a blank and a dollar in its name.
mkdir -p "$WORK/my \$programs"
cp "$IDLE" "$WORK/my \$programs/tavorine-idle"
PROGRAM="$WORK/my \$programs/tavorine-idle"
export XDG_CONFIG_HOME="$WORK/config"
unset DISPLAY WAYLAND_DISPLAY
ENTRY=$XDG_CONFIG_HOME/autostart/tavorine-idle.desktop

"$PROGRAM" --enable >"$WORK/enable.out" 2>&1 || fail "--enable failed: $(cat "$WORK/enable.out")"
[ -s "$ENTRY" ] || fail "--enable wrote no $ENTRY"
grep -qF "$ENTRY" "$WORK/enable.out" || fail "--enable did not say where: $(cat "$WORK/enable.out")"
desktop-file-validate "$ENTRY" >"$WORK/validate.log" 2>&1 || fail "the entry: $(cat "$WORK/validate.log")"
! grep -v 'hint:' "$WORK/validate.log" | grep -q . || fail "the entry: $(cat "$WORK/validate.log")"
grep -qx "Exec=\"$WORK/my \\\\\\\\\$programs/tavorine-idle\"" "$ENTRY" ||
    fail "the entry does not start $PROGRAM: $(grep Exec "$ENTRY")"

"$PROGRAM" --enable >/dev/null 2>&1 || fail "a second --enable failed"
"$PROGRAM" --disable >"$WORK/disable.out" 2>&1 || fail "--disable failed: $(cat "$WORK/disable.out")"
[ ! -e "$ENTRY" ] || fail "--disable left $ENTRY"
grep -q "no longer starts" "$WORK/disable.out" || fail "--disable did not say what it did: $(cat "$WORK/disable.out")"
"$PROGRAM" --disable >"$WORK/again.out" 2>&1 || fail "a second --disable failed"
grep -q "was not started" "$WORK/again.out" || fail "a second --disable did not say there was nothing: $(cat "$WORK/again.out")"

"$PROGRAM" --enable --disable >/dev/null 2>&1
[ $? -eq 2 ] || fail "--enable with --disable was not refused"
echo "PASS"
