#!/usr/bin/env bash
# Renders one tune in real time to a WAV file, through the music device and
# through the fluidsynth command-line player with the same SoundFont, and
# prints the CPU each took; then how long "Open" takes and how long from
# "Play" to the first sound. It measures, it does not test: it exits 0
# whatever the figures, non-zero only when it could not measure.
#
# Usage: bench/music_cpu.sh [SECONDS]   (a 20 s tune unless told)
# TAVORINE_SOUNDFONT chooses the SoundFont, as for the program.
set -euo pipefail
export LC_ALL=C

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${TAVORINE_BUILD_DIR:-$root/build}
seconds=${1:-20}
soundfont=${TAVORINE_SOUNDFONT:-/usr/share/sounds/sf2/default-GM.sf2}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --build "$build" --target music_cpu_play -j"$(nproc)" >/dev/null
play=$(find "$build" -name music_cpu_play -type f -perm -u+x | head -n1)
"$play" tune "$work/tune.mid" "$seconds"

# Runs the command after NAME and prints its CPU, wall time and CPU share.
measure() {
    local name=$1
    shift
    local TIMEFORMAT='%U %S %R'
    { time "$@" >"$work/out" 2>&1; } 2>"$work/time" || {
        cat "$work/out" >&2
        exit 1
    }
    awk -v name="$name" '{ cpu = $1 + $2; printf "%-28s cpu %6.2f s  wall %6.2f s  %5.1f %% of one core\n", name, cpu, $3, 100 * cpu / $3 }' "$work/time"
}

echo "tune: $seconds s, SoundFont: $(readlink -f "$soundfont")"
measure "music device:" env TAVORINE_SOUNDFONT="$soundfont" TAVORINE_AUDIO_FILE="$work/device.wav" \
    "$play" play "$work/tune.mid"
# The file driver renders in real time; -F would render as fast as it can.
measure "fluidsynth command line:" fluidsynth -niq -r 44100 -a file -o audio.file.name="$work/cli.wav" \
    -o audio.file.type=wav "$soundfont" "$work/tune.mid"
TAVORINE_SOUNDFONT="$soundfont" TAVORINE_AUDIO_FILE="$work/latency.wav" "$play" latency "$work/tune.mid"
