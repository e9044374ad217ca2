#!/usr/bin/env bash
# The options dialog over a settings file of about 47 MB: the five keys and
# 800,000 others in its section. Prints the time from the start of /c until
# the dialog is on screen and from Return (OK) until the program has ended
# with the file written, the program's peak RSS, and whether the file then
# differs from the old one in the changed values alone. Runs on an X server
# of its own (xvfb-run, xdotool).
#
#   bench/settings_bench.sh [BUILD_DIR] [KEYS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${TAVORINE_BUILD_DIR:-$root/build}}
keys=${2:-800000}
program=$(find "$build" -name tavorine -type f -perm -u+x | head -n1)

work=$(mktemp -d "${TMPDIR:-/tmp}/tavorine-settings-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/shows/alpha" "$work/config/Tavorine"
printf 'Alpha\r\n\r\n\r\n\r\n\r\n1.0\r\n\r\n\r\n3\r\n1\r\n' >"$work/shows/alpha/alpha.tvr"
settings="$work/config/Tavorine/Tavorine.ini"
{
    printf '; kept as it is\n[Configuration]\nTVRdir=%s\nSSname=alpha\nSSspeed=5\nTVRsound=0\nTVRcombo=7\n' "$work/shows"
    awk -v n="$keys" 'BEGIN { for (i = 0; i < n; i++) printf "key%07d = a value of the user'"'"'s own, kept just as it is\n", i }'
    printf '[Mine]\nlast=one\n'
} >"$settings"
# What OK must change: the speed code to the show's own, the list position.
sed 's/^SSspeed=5$/SSspeed=3/; s/^TVRcombo=7$/TVRcombo=0/' "$settings" >"$work/expected.ini"
echo "settings file: $(($(stat -c %s "$settings") / 1000000)) MB, $keys keys besides the five"

export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" WORK="$work" PROGRAM="$program"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
xvfb-run -a -s "-screen 0 1920x1080x24" bash -c '
    set -eu
    export QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=unix:path=$WORK/no-bus
    started=$(date +%s%N)
    /usr/bin/time -f %M -o "$WORK/rss" "$PROGRAM" /c 2>"$WORK/err" &
    run=$!
    until window=$(xdotool search --onlyvisible --name "^Options for Tavorine\$" 2>/dev/null | head -n1) && [ -n "$window" ]; do
        sleep 0.01
    done
    shown=$(date +%s%N)
    xdotool windowfocus --sync "$window" key Return
    pressed=$(date +%s%N)
    wait "$run"
    ended=$(date +%s%N)
    echo "start to dialog on screen: $(((shown - started) / 1000000)) ms"
    echo "Return to the program ended, file written: $(((ended - pressed) / 1000000)) ms"
    echo "peak RSS: $(($(cat "$WORK/rss") / 1024)) MB"
'
if cmp -s "$settings" "$work/expected.ini"; then
    echo "file after OK: the two changed values alone differ"
else
    echo "file after OK: differs elsewhere too"
    cmp "$settings" "$work/expected.ini" || true
fi
