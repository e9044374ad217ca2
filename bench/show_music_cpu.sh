#!/usr/bin/env bash
# What music adds to the show's CPU and wake-ups, beside what the fluidsynth
# command-line player takes to render the same tune with the same SoundFont
# in real time, in periods of 1024 frames (-z 1024); the show renders in
# periods of 4096.
# The show runs twice on a one-tune copy of the demo show, music on and off,
# each for SECONDS under its own Xvfb, with a sound cache of its own that
# starts empty: the tune is synthesized, as at its first play (a later play
# of a kept tune is bench/music_cpu.sh's). A measurement, not a test: exits 0
# whatever the figures.
#
#   bench/show_music_cpu.sh [SECONDS] [BUILD_DIR]
set -euo pipefail
export LC_ALL=C
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
build=${2:-$root/build}
program=$build/bin/tavorine
demo=$build/share/tavorine/shows/test
soundfont=${TAVORINE_SOUNDFONT:-}
if [ -z "$soundfont" ]; then
  for candidate in /usr/share/sounds/sf2/{default-GM,FluidR3_GM,TimGM6mb}.sf2; do
    [ -f "$candidate" ] && { soundfont=$candidate; break; }
  done
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/tavorine-music-bench.XXXXXX")
mkdir -p "$work/shows/one" "$work/run"
chmod 700 "$work/run"
for n in 1 2 3 4; do cp "$demo/test.$n" "$work/shows/one/one.$n"; done
cp "$demo/test1.mid" "$work/shows/one/one1.mid"

ticks=$(getconf CLK_TCK)
cpu_of() { awk -v t="$ticks" '{ printf "%.3f", ($14 + $15) / t }' "/proc/$1/stat"; }
# Voluntary context switches of all the process's threads.
wakeups_of() { cat /proc/"$1"/task/*/status | awk '$1 == "voluntary_ctxt_switches:" { n += $2 } END { print n }'; }

# An X server of our own, on the first free display.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
export DISPLAY=:$(head -n1 "$work/display")

# CPU seconds of one show run with the given music switch.
show_cpu() {
  local sound=$1 config=$work/config-$1
  mkdir -p "$config/Tavorine"
  printf '[Configuration]\nTVRdir=%s\nSSname=one\nTVRsound=%s\n' "$work/shows" "$sound" >"$config/Tavorine/Tavorine.ini"
  XDG_CONFIG_HOME=$config XDG_CACHE_HOME=$work/cache-$1 XDG_RUNTIME_DIR=$work/run TAVORINE_SOUNDFONT=$soundfont \
    TAVORINE_AUDIO_FILE=$work/show-$sound.wav "$program" /s >/dev/null 2>&1 &
  local pid=$!
  sleep "$seconds"
  echo "$(cpu_of "$pid") $(wakeups_of "$pid")"
  kill -TERM "$pid"
  wait "$pid" || true
}

read -r on on_wakeups <<<"$(show_cpu 1)"
read -r off off_wakeups <<<"$(show_cpu 0)"
fluidsynth -niq -r 44100 -z 1024 -a file -o audio.file.name="$work/cli.wav" -o audio.file.type=wav \
  "$soundfont" "$work/shows/one/one1.mid" >/dev/null 2>&1 &
player=$!
sleep "$seconds"
cli=$(cpu_of "$player")
cli_wakeups=$(wakeups_of "$player")
kill -TERM "$player"
wait "$player" || true

awk -v on="$on" -v off="$off" -v cli="$cli" -v s="$seconds" -v ow="$on_wakeups" -v fw="$off_wakeups" -v cw="$cli_wakeups" 'BEGIN {
  extra = on - off
  printf "show, music on            %6.2f s CPU in %d s (%.2f %% of a core), %.1f wake-ups/s\n", on, s, 100 * on / s, ow / s
  printf "show, music off           %6.2f s CPU in %d s (%.2f %% of a core), %.1f wake-ups/s\n", off, s, 100 * off / s, fw / s
  printf "extra for music           %6.2f s CPU (%.2f %% of a core), %.1f wake-ups/s\n", extra, 100 * extra / s, (ow - fw) / s
  printf "fluidsynth -z 1024        %6.2f s CPU in %d s (%.2f %% of a core), %.1f wake-ups/s\n", cli, s, 100 * cli / s, cw / s
  printf "whole show with music     %6.2f %% of a core   target <= 4 %%   %s\n", 100 * on / s, (100 * on / s <= 4 ? "PASS" : "MISS")
  if (cli > 0) printf "ratio extra / command line %5.2f   target <= 1.00   %s\n", extra / cli, (extra / cli <= 1 ? "PASS" : "MISS")
}'
