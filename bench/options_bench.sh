#!/usr/bin/env bash
# The options dialog on a package folder of 2,000 shows, each with an
# information file and an icon: time from process start until the dialog is
# shown, listed and painted (target 500 ms), and per pick of a show until the
# panel is updated and painted (target 30 ms). Runs on an X server of its own
# when Xvfb is there, and on the offscreen platform.
#
#   bench/options_bench.sh [BUILD_DIR] [SHOWS] [PICKS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${TAVORINE_BUILD_DIR:-$root/build}}
shows=${2:-2000}
picks=${3:-300}

cmake --build "$build" --target options_bench -j"$(nproc)" >/dev/null
bench=$(find "$build" -name options_bench -type f -perm -u+x | head -n1)

work=$(mktemp -d "${TMPDIR:-/tmp}/tavorine-options-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$bench" make "$work/shows" "$shows"
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
# Cold listing costs more than warm; the first run warms the file cache.
QT_QPA_PLATFORM=offscreen "$bench" run "$work/shows" 1 >/dev/null

# run PLATFORM [WRAPPER...]: the figures, the first counted from just before
# the process is started.
run()
{
    local platform=$1 started output
    shift
    started=$(date +%s%N)
    output=$(QT_QPA_PLATFORM=$platform "$@" "$bench" run "$work/shows" "$picks")
    shown=$(sed -n 's/^shown-at-ns //p' <<<"$output")
    grep -v '^shown-at-ns' <<<"$output"
    echo "process start to dialog shown, listed and painted: $(((shown - started) / 1000000)) ms (target 500)"
}

if command -v xvfb-run >/dev/null; then
    # xvfb-run's own start-up of the server is counted too.
    run xcb xvfb-run -a -s "-screen 0 1920x1080x24"
fi
run offscreen
