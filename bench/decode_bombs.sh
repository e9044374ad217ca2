#!/usr/bin/env bash
# Peak memory of the show and of `tavorine-pack make` on decode bombs: JPEGs
# of a few hundred bytes whose headers claim 30000x30000 or 20000x20000,
# progressive, at 4:4:4 and 4:2:0, a baseline one that claims 30000x30000,
# and a valid 16-bit RGBA PNG of 6000x4000; a small PNG first for
# comparison. The show runs on a 1920x1080 Xvfb screen with the picture as
# its only one, until it has shown it or said why not; its peak is VmHWM
# read then. make's is its maximum resident set as /usr/bin/time gives it.
# It measures, it does not test: it exits 0 whatever the figures.
#
# Usage: bench/decode_bombs.sh [BIN_DIR...]   (build/bin unless told; each
#        holding tavorine and tavorine-pack. The pictures are made by
#        build/bin/make_hostile_picture.)
set -euo pipefail
export LC_ALL=C

root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -gt 0 ] || set -- "$root/build/bin"
maker="$root/build/bin/make_hostile_picture"
[ -x "$maker" ] || cmake --build "$root/build" --target make_hostile_picture >/dev/null
for bin in "$@"; do
  for program in tavorine tavorine-pack; do
    [ -x "$bin/$program" ] || { echo "decode_bombs: no $program in $bin" >&2; exit 2; }
  done
done
BENCH=decode_bombs
. "$root/bench/lib.sh"
need_tools Xvfb convert /usr/bin/time
make_work
mkdir -p "$work/config/Tavorine" "$work/runtime" "$work/pictures"
chmod 700 "$work/runtime"

cases=(small jpeg-30000-444 jpeg-20000-444 jpeg-30000-420 jpeg-20000-420 jpeg-30000-baseline png-16-6000x4000)
declare -A what=(
  [small]="a 400x300 PNG, for comparison"
  [jpeg-30000-444]="JPEG claiming 30000x30000, progressive 4:4:4"
  [jpeg-20000-444]="JPEG claiming 20000x20000, progressive 4:4:4"
  [jpeg-30000-420]="JPEG claiming 30000x30000, progressive 4:2:0"
  [jpeg-20000-420]="JPEG claiming 20000x20000, progressive 4:2:0"
  [jpeg-30000-baseline]="JPEG claiming 30000x30000, baseline 4:2:0"
  [png-16-6000x4000]="PNG 6000x4000, 16-bit RGBA, valid"
)
convert -size 400x300 xc:red "png:$work/pictures/small"
"$maker" jpeg "$work/pictures/jpeg-30000-444" 30000x30000 progressive 444
"$maker" jpeg "$work/pictures/jpeg-20000-444" 20000x20000 progressive 444
"$maker" jpeg "$work/pictures/jpeg-30000-420" 30000x30000 progressive 420
"$maker" jpeg "$work/pictures/jpeg-20000-420" 20000x20000 progressive 420
"$maker" jpeg "$work/pictures/jpeg-30000-baseline" 30000x30000 baseline 420
"$maker" png "$work/pictures/png-16-6000x4000" 6000x4000 16 rgba '#3060c0'

start_xvfb

megabytes() { echo "$((($1 + 512) / 1024)) MB"; }

# The show's peak once it has shown the picture or said why it does not.
show_peak() {
  local program=$1 picture=$2 pid peak="did not get to it within 60 s" _
  rm -rf "$work/shows" "$work/trace"
  mkdir -p "$work/shows/b"
  cp "$work/pictures/$picture" "$work/shows/b/b.1"
  printf '[Configuration]\nTVRdir=%s\nSSname=b\nTVRsound=0\n' "$work/shows" >"$work/config/Tavorine/Tavorine.ini"
  env -u DBUS_SESSION_BUS_ADDRESS XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
    QT_QPA_PLATFORM=xcb TAVORINE_TRACE="$work/trace" "$program" /s >/dev/null 2>"$work/show.err" &
  pid=$!
  for _ in $(seq 600); do
    if grep -q "cannot show picture" "$work/show.err" || grep -q first_picture_ms "$work/trace" 2>/dev/null; then
      sleep 0.5
      peak=$(megabytes "$(awk '/^VmHWM/ { print $2 }' "/proc/$pid/status")")
      grep -q "cannot show picture" "$work/show.err" && peak="$peak (refused)"
      break
    fi
    kill -0 "$pid" 2>/dev/null || { peak="ended: $(tail -n1 "$work/show.err")"; break; }
    sleep 0.1
  done
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "$peak"
}

make_peak() {
  local pack=$1 picture=$2 peak
  rm -rf "$work/source" "$work/made"
  mkdir -p "$work/source"
  cp "$work/pictures/$picture" "$work/source/$picture.${picture%%-*}"
  /usr/bin/time -f %M -o "$work/make.rss" "$pack" make --name b -o "$work/made" "$work/source" \
    >/dev/null 2>"$work/make.err" || true
  peak=$(megabytes "$(tail -n1 "$work/make.rss")")
  grep -q skipped "$work/make.err" && peak="$peak (left out)"
  echo "$peak"
}

for bin in "$@"; do
  echo "== $bin"
  printf '%-48s %-22s %s\n' "picture" "show peak RSS" "pack make peak RSS"
  for picture in "${cases[@]}"; do
    printf '%-48s %-22s %s\n' "${what[$picture]}" "$(show_peak "$bin/tavorine" "$picture")" \
      "$(make_peak "$bin/tavorine-pack" "$picture")"
  done
done
echo "target: under 200 MB for the show and for pack make on every bomb"
