#!/usr/bin/env bash
# Two shows of the demo show, each in a host's window on one display (as
# XScreenSaver runs one for each monitor), with music on, each recording
# its music to a WAV file of its own. Prints each show's CPU over the run,
# how many of them played music, and, once the one playing is ended by
# SIGTERM, how long until the other is heard. It measures, it does not
# test: it exits 0 whatever the figures.
#
# Usage: bench/music_turn_bench.sh [SECONDS] [SPEED]   (40 s, speed code 5)
set -euo pipefail
export LC_ALL=C

root=$(cd "$(dirname "$0")/.." && pwd)
build=${TAVORINE_BUILD_DIR:-$root/build}
seconds=${1:-40}
speed=${2:-5}
program=$build/bin/tavorine
host=$build/bin/e2e_host_window
BENCH=music_turn_bench
. "$root/bench/lib.sh"
need_tools Xvfb
[ -x "$host" ] || cmake --build "$build" --target e2e_host_window >/dev/null

make_work
mkdir -p "$work/config/Tavorine" "$work/runtime"
chmod 700 "$work/runtime"
printf '[Configuration]\nTVRdir=%s\nSSname=test\nSSspeed=%s\nTVRsound=1\n' "$build/share/tavorine/shows" "$speed" \
  >"$work/config/Tavorine/Tavorine.ini"

start_xvfb

now_ms() { echo $((${EPOCHREALTIME/./} / 1000)); }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

declare -A show
for side in left right; do
  x=0; [ "$side" = right ] && x=960
  "$host" 960 1080 "$x" 0 >"$work/$side.id" &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/$side.id" ] && break; sleep 0.05; done
  env -u DBUS_SESSION_BUS_ADDRESS XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
    XDG_CACHE_HOME="$work/cache" TAVORINE_AUDIO_FILE="$work/$side.wav" \
    "$program" --window-id "$(cat "$work/$side.id")" >/dev/null 2>&1 &
  show[$side]=$!
  pids+=($!)
done
sleep "$seconds"
tick=$(getconf CLK_TCK)
playing=()
for side in left right; do
  cpu=$(cpu_ticks "${show[$side]}")
  heard=no
  [ -s "$work/$side.wav" ] && { heard=yes; playing+=("$side"); }
  awk -v side="$side" -v cpu="$cpu" -v tick="$tick" -v s="$seconds" -v heard="$heard" \
    'BEGIN { printf "%-5s show: CPU %5.2f %% of one core over %d s, music %s\n", side, 100 * cpu / tick / s, s, heard }'
done
echo "shows playing music at once: ${#playing[@]} of 2"
[ "${#playing[@]}" -eq 1 ] || exit 0
player=${playing[0]}
other=left; [ "$player" = left ] && other=right
kill -TERM "${show[$player]}"
ended=$(now_ms)
while [ ! -s "$work/$other.wav" ] && (($(now_ms) - ended < 60000)); do sleep 0.02; done
if [ -s "$work/$other.wav" ]; then
  echo "the $other show took the music over $(($(now_ms) - ended)) ms after the $player show was ended"
else
  echo "the $other show did not take the music over within 60 s"
fi
