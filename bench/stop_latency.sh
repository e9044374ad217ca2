#!/usr/bin/env bash
# How soon the show ends when it is stopped while it reads a picture that
# takes a second or more to decode (a 7000x7000 PNG): by the user's hand
# (two pointer moves, the first of which only records where the pointer is)
# and by SIGTERM, each 0.5 s after the start. Prints the time from the stop
# to the end of the process, or says the show did not end within 10 s. It
# measures, it does not test: it exits 0 whatever the figures.
#
# Usage: bench/stop_latency.sh [BINARY...]   (build/bin/tavorine unless told)
set -euo pipefail
export LC_ALL=C

root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -gt 0 ] || set -- "$root/build/bin/tavorine"
for program in "$@"; do
  [ -x "$program" ] || { echo "stop_latency: no program at $program" >&2; exit 2; }
done
for tool in Xvfb xdotool convert; do
  command -v "$tool" >/dev/null || { echo "stop_latency: $tool is missing; scripts/setup --test installs it" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/stop_latency.XXXXXX")
xvfb=""
cleanup() {
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/shows/slow" "$work/config/Tavorine" "$work/runtime"
chmod 700 "$work/runtime"
convert -size 7000x7000 gradient:navy-orange -depth 8 "png:$work/shows/slow/slow.1"
printf '[Configuration]\nTVRdir=%s\nSSname=slow\nTVRsound=0\n' "$work/shows" >"$work/config/Tavorine/Tavorine.ini"

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "stop_latency: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

now_ms() { echo $((${EPOCHREALTIME/./} / 1000)); }
# Neither gone nor a zombie.
alive() {
  local state
  state=$(awk '/^State/ { print $2 }' "/proc/$1/status" 2>/dev/null || true)
  [ -n "$state" ] && [ "$state" != Z ]
}

# Starts the program, stops it the given way 0.5 s later, prints how long it
# took to end.
measure() {
  local program=$1 how=$2 pid stopped ended
  env -u DBUS_SESSION_BUS_ADDRESS XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
    QT_QPA_PLATFORM=xcb "$program" /s >/dev/null 2>&1 &
  pid=$!
  sleep 0.5
  if [ "$how" = pointer ]; then
    xdotool mousemove 300 300
    sleep 0.1
    xdotool mousemove 600 500
  else
    kill -TERM "$pid"
  fi
  stopped=$(now_ms)
  while alive "$pid" && (($(now_ms) - stopped < 10000)); do
    sleep 0.005
  done
  ended=$(now_ms)
  if alive "$pid"; then
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    printf '  %-8s did not end within 10 s\n' "$how"
    return
  fi
  wait "$pid" 2>/dev/null || true
  printf '  %-8s ended %d ms after the stop\n' "$how" $((ended - stopped))
}

for program in "$@"; do
  echo "$program:"
  measure "$program" pointer
  measure "$program" sigterm
done
