#!/usr/bin/env bash
# How soon the show ends when it is stopped by the user's hand (two pointer
# moves, the first of which only records where the pointer is) and by
# SIGTERM: while it reads a picture that takes a second or more to decode
# (a 7000x7000 PNG), 0.5 s after the start, and while its synthesizer works
# through a tune of 2^20 notes at one instant (music rendered to a WAV
# file), 1 s into the burst. Prints the time from the stop to the end of the
# process, or says the show did not end within 10 s. It measures, it does
# not test: it exits 0 whatever the figures.
#
# Usage: bench/stop_latency.sh [BINARY...]   (build/bin/tavorine unless told)
set -euo pipefail
export LC_ALL=C

root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -gt 0 ] || set -- "$root/build/bin/tavorine"
BENCH=stop_latency
. "$root/bench/lib.sh"
need_programs "$@"
need_tools Xvfb xdotool convert
make_work
mkdir -p "$work/shows/slow" "$work/shows/dense" "$work/config/Tavorine" "$work/runtime"
chmod 700 "$work/runtime"
convert -size 7000x7000 gradient:navy-orange -depth 8 "png:$work/shows/slow/slow.1"
convert -size 400x300 xc:'#ff0000' "png:$work/shows/dense/dense.1"
"$root/tests/e2e/write_dense_tune.sh" "$work/shows/dense/dense1.mid"

start_xvfb

now_ms() { echo $((${EPOCHREALTIME/./} / 1000)); }
# Neither gone nor a zombie.
alive() {
  local state
  state=$(awk '/^State/ { print $2 }' "/proc/$1/status" 2>/dev/null || true)
  [ -n "$state" ] && [ "$state" != Z ]
}

# Starts the program on the show given, stops it the given way once the
# show is where it should be, prints how long it took to end.
measure() {
  local program=$1 show=$2 how=$3 sound=0 pid stopped ended
  [ "$show" = dense ] && sound=1
  printf '[Configuration]\nTVRdir=%s\nSSname=%s\nTVRsound=%s\n' "$work/shows" "$show" "$sound" \
    >"$work/config/Tavorine/Tavorine.ini"
  rm -f "$work/music.wav"
  env -u DBUS_SESSION_BUS_ADDRESS XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
    XDG_CACHE_HOME="$work/cache" TAVORINE_AUDIO_FILE="$work/music.wav" \
    QT_QPA_PLATFORM=xcb "$program" /s >/dev/null 2>&1 &
  pid=$!
  if [ "$show" = dense ]; then
    for _ in $(seq 100); do [ -s "$work/music.wav" ] && break; sleep 0.05; done
    sleep 1
  else
    sleep 0.5
  fi
  if [ "$how" = pointer ]; then
    # In the corner, clear of the small picture of the dense show.
    xdotool mousemove 5 5
    sleep 0.1
    xdotool mousemove 40 40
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
    printf '  %-6s %-8s did not end within 10 s\n' "$show" "$how"
    return
  fi
  wait "$pid" 2>/dev/null || true
  printf '  %-6s %-8s ended %d ms after the stop\n' "$show" "$how" $((ended - stopped))
}

for program in "$@"; do
  echo "$program:"
  for show in slow dense; do
    measure "$program" "$show" pointer
    measure "$program" "$show" sigterm
  done
done
