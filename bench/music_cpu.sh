#!/usr/bin/env bash
# Renders one tune in real time to a WAV file, side by side in one run:
# through the music device at the tune's first play (synthesized, its sound
# kept) and at a later play (the kept sound), through the fluidsynth
# command-line player with the same SoundFont, and through a plain player
# of the sound the first play rendered (the floor); prints the CPU and the
# peak memory each took, then how long "Open" takes and how long from
# "Play" to the first sound. It measures, it does not test: it exits 0
# whatever the figures, non-zero only when it could not measure.
#
# Usage: bench/music_cpu.sh [SECONDS [BUILD_DIR...]]   (a 20 s tune unless told)
# With BUILD_DIRs, older builds' music devices play the tune too. An older
# build's own player of the benchmark may watch the tune to its end by
# waking every 20 ms: what that alone costs is then measured beside it.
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

# Runs the command after NAME and prints its CPU, wall time, CPU share and
# peak resident memory.
measure() {
    local name=$1
    shift
    /usr/bin/time -f '%U %S %e %M' -o "$work/time" "$@" >"$work/out" 2>&1 || {
        cat "$work/out" >&2
        exit 1
    }
    awk -v name="$name" '{ cpu = $1 + $2; printf "%-30s cpu %6.2f s  wall %6.2f s  %5.2f %% of one core  peak RSS %5.1f MB\n", name, cpu, $3, 100 * cpu / $3, $4 / 1024 }' "$work/time"
}

echo "tune: $seconds s, SoundFont: $(readlink -f "$soundfont")"
measure "music device, first play:" env TAVORINE_SOUNDFONT="$soundfont" TAVORINE_AUDIO_FILE="$work/device.wav" \
    XDG_CACHE_HOME="$work/cache" "$play" play "$work/tune.mid"
for older_build in "${@:2}"; do
    cmake --build "$older_build" --target music_cpu_play -j"$(nproc)" >/dev/null
    older=$(find "$older_build" -name music_cpu_play -type f -perm -u+x | head -n1)
    rm -rf "$work/older-cache"
    measure "music device of $(basename "$(dirname "$older_build")"):" env TAVORINE_SOUNDFONT="$soundfont" \
        TAVORINE_AUDIO_FILE="$work/older.wav" XDG_CACHE_HOME="$work/older-cache" "$older" play "$work/tune.mid"
    # A player that knows "poll" waits out the tune as this one does.
    "$older" poll 0 2>/dev/null ||
        measure "a 20 ms poller as long:" "$play" poll "$(awk '{ print $3 }' "$work/time")"
done
kept=$(find "$work/cache" -name '*.sound' | head -n1)
[ -n "$kept" ] || { echo "music_cpu: the first play kept no sound" >&2; exit 1; }
measure "music device, later play:" env TAVORINE_SOUNDFONT="$soundfont" TAVORINE_AUDIO_FILE="$work/later.wav" \
    XDG_CACHE_HOME="$work/cache" "$play" play "$work/tune.mid"
measure "plain player of the sound:" "$play" floor "$work/device.wav" "$work/floor.wav"
echo "kept sound: $(du -k "$kept" | cut -f1) kB on disk"

# The file driver renders in real time; -F would render as fast as it can.
measure "fluidsynth command line:" fluidsynth -niq -r 44100 -a file -o audio.file.name="$work/cli.wav" \
    -o audio.file.type=wav "$soundfont" "$work/tune.mid"
TAVORINE_SOUNDFONT="$soundfont" TAVORINE_AUDIO_FILE="$work/latency.wav" XDG_CACHE_HOME="$work/latency-cache" \
    "$play" latency "$work/tune.mid"
