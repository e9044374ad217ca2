#!/usr/bin/env bash
# Runs the show for a long while as fast as it goes (unpaced, fastest speed)
# with its music rendered to a WAV file, on a package of pictures in every
# format the demo show uses and its tunes, and samples the program's memory
# (RSS) and open file descriptors every 10 s. Prints the samples and the
# trend: a leak shows as RSS or descriptors that keep growing. It measures,
# it does not test: it exits 0 whatever the figures.
#
# Usage: bench/soak.sh [MINUTES] [BINARY]   (10 minutes and build/bin/tavorine unless told)
set -euo pipefail
export LC_ALL=C

root=$(cd "$(dirname "$0")/.." && pwd)
minutes=${1:-10}
binary=${2:-$root/build/bin/tavorine}
demo=$(dirname "$binary")/../share/tavorine/shows/test
[ -x "$binary" ] || { echo "soak: no program at $binary" >&2; exit 2; }
[ -d "$demo" ] || { echo "soak: no demo show at $demo" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "soak: xvfb-run is missing; scripts/setup --test installs it" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/soak.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/shows" "$work/config/Tavorine" "$work/runtime"
chmod 700 "$work/runtime"
cp -r "$demo" "$work/shows/test"
printf '[Configuration]\nTVRdir=%s\nSSname=test\nSSspeed=5\nTVRsound=1\n' "$work/shows" \
    >"$work/config/Tavorine/Tavorine.ini"

cat >"$work/run" <<'RUN'
#!/usr/bin/env bash
"$@" &
program=$!
printf '%s\n' "$program" >"$SOAK_WORK/pid"
wait "$program"
RUN
chmod +x "$work/run"

SOAK_WORK=$work XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb \
    TAVORINE_PASS_RATE=0 TAVORINE_AUDIO_FILE="$work/music.wav" \
    xvfb-run -a -s "-screen 0 1920x1080x24" "$work/run" "$binary" /s >/dev/null 2>"$work/stderr" &
runner=$!
for _ in $(seq 100); do
    [ -s "$work/pid" ] && break
    sleep 0.1
done
pid=$(cat "$work/pid")

echo "minute  rss_MB  descriptors  threads"
samples=$((minutes * 6))
first_rss= first_fds=
for sample in $(seq 0 "$samples"); do
    [ "$sample" -eq 0 ] || sleep 10
    [ -d "/proc/$pid" ] || { echo "soak: the program ended early; its standard error:" >&2; cat "$work/stderr" >&2; exit 1; }
    rss=$(awk '/^VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$pid/status")
    fds=$(ls "/proc/$pid/fd" | wc -l)
    threads=$(awk '/^Threads/ { print $2 }' "/proc/$pid/status")
    printf '%6s  %6s  %11s  %7s\n' "$(awk -v s="$sample" 'BEGIN { printf "%.2f", s / 6 }')" "$rss" "$fds" "$threads"
    # The first minute fills caches and the sound output; the trend is taken after it.
    if [ "$sample" -eq 6 ]; then
        first_rss=$rss
        first_fds=$fds
    fi
done
kill -TERM "$pid"
wait "$runner" || true
echo "after the first minute: RSS $first_rss MB -> $rss MB, descriptors $first_fds -> $fds"
echo "WAV rendered: $(du -m "$work/music.wav" | cut -f1) MB"
