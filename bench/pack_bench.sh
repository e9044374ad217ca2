#!/usr/bin/env bash
# tavorine-pack make against ImageMagick's mogrify on the same photos, in one
# run: 200 photos of 4000x3000 (JPEG, photo-like content) into a package,
# and mogrify -resize 1920x1080 -quality 90 on copies of them. Prints the
# wall time and peak RSS of both (/usr/bin/time -v) and the machine's
# processors. Targets: the tool's wall time at most mogrify's, its peak RSS
# under 500 MB. It measures, it does not test: exits 0 whatever the figures,
# non-zero only when it could not measure.
#
#   bench/pack_bench.sh [-n PHOTOS] [BUILD_DIR]
set -euo pipefail
export LC_ALL=C
root=$(cd "$(dirname "$0")/.." && pwd)
photos=200
while getopts 'n:h' option; do
  case $option in
    n) photos=$OPTARG ;;
    h) sed -n '2,11s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
build=${1:-${TAVORINE_BUILD_DIR:-$root/build}}
pack=$build/bin/tavorine-pack
[ -x "$pack" ] || { echo "pack_bench: no $pack (build it first)" >&2; exit 2; }
for tool in convert mogrify /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "pack_bench: $tool is missing; scripts/setup installs it" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tavorine-pack-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/base" "$work/photos" "$work/mogrify"

# Eight different photos, each drawn small and enlarged, with grain; the
# rest are copies, each its own file.
variants=8
echo "drawing $variants photos of 4000x3000..." >&2
seq "$variants" | xargs -P "$(nproc)" -I{} convert -seed {} -size 1000x750 plasma:fractal \
  -resize '4000x3000!' -attenuate 0.6 +noise Gaussian -quality 92 "$work/base/{}.jpg"
for n in $(seq "$photos"); do
  cp "$work/base/$(( (n - 1) % variants + 1 )).jpg" "$work/photos/IMG_$n.jpg"
  cp "$work/base/$(( (n - 1) % variants + 1 )).jpg" "$work/mogrify/IMG_$n.jpg"
done
# Both read from the page cache.
cat "$work/photos"/* "$work/mogrify"/* >/dev/null

# measure NAME COMMAND...: wall seconds and peak RSS in MB.
measure()
{
  local name=$1
  shift
  /usr/bin/time -v -o "$work/$name.time" "$@" >/dev/null 2>"$work/$name.err" ||
    { echo "pack_bench: $name failed: $(cat "$work/$name.err")" >&2; exit 1; }
  awk -v name="$name" '
    /Elapsed \(wall clock\)/ { n = split($NF, t, ":"); wall = (n == 3) ? t[1] * 3600 + t[2] * 60 + t[3] : t[1] * 60 + t[2] }
    /Maximum resident set size/ { rss = $NF / 1024 }
    END { printf "%s %.2f %.0f\n", name, wall, rss }' "$work/$name.time"
}

pack_line=$(measure tavorine-pack "$pack" make --name bench -o "$work/shows" "$work/photos")
mogrify_line=$(cd "$work/mogrify" && measure mogrify mogrify -resize 1920x1080 -quality 90 ./*.jpg)
pictures=$(find "$work/shows/bench" -name 'bench.*' ! -name '*.tvr' | wc -l)

read -r _ pack_wall pack_rss <<<"$pack_line"
read -r _ mogrify_wall mogrify_rss <<<"$mogrify_line"
verdict() { awk -v a="$1" -v b="$2" 'BEGIN { print (a <= b) ? "PASS" : "MISS" }'; }
echo "processors: $(nproc); photos: $photos of 4000x3000; pictures made: $pictures"
printf '%-14s %8s %10s\n' "" "wall s" "peak RSS MB"
printf '%-14s %8.2f %10.0f\n' tavorine-pack "$pack_wall" "$pack_rss" mogrify "$mogrify_wall" "$mogrify_rss"
echo "wall time at most mogrify's: $(verdict "$pack_wall" "$mogrify_wall") ($pack_wall s against $mogrify_wall s)"
echo "peak RSS under 500 MB: $(verdict "$pack_rss" 499.999) ($pack_rss MB)"
