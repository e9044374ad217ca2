#!/usr/bin/env bash
# tavorine-pack make against vipsthumbnail, ImageMagick's mogrify and
# GraphicsMagick's gm mogrify, in one run, on real photographs: those of
# Debian's wallpaper packages (scripts/setup --bench installs them) that
# carry a camera's EXIF data, or the JPEGs of -p FOLDER.
#  - speed: 200 photos of 12 MP (each photo scaled to 4000x3000, then
#    copied) fitted into 1920x1080 (1918x1078, a pixel of black on each
#    side, as the show needs): wall time and peak RSS of each tool
#    (/usr/bin/time -v);
#  - quality: each photo, at its own size, fitted the same way by each
#    tool, against a Lanczos resize of its full decode to the same size
#    (ImageMagick): PSNR (RGB) and SSIM (luma), mean and worst.
# All write JPEG at quality 90. Targets: the tool's wall time at most 0.6x
# vipsthumbnail's, its peak RSS under 500 MB, its mean PSNR within 0.2 dB
# of vipsthumbnail's and its worst within 1 dB. It measures, it does not
# test: exits 0 whatever the figures, non-zero only when it could not
# measure.
#
#   bench/pack_bench.sh [-n PHOTOS] [-p FOLDER] [BUILD_DIR]
set -euo pipefail
export LC_ALL=C
root=$(cd "$(dirname "$0")/.." && pwd)
photos=200
folders=(/usr/share/backgrounds /usr/share/wallpapers)
while getopts 'n:p:h' option; do
  case $option in
    n) photos=$OPTARG ;;
    p) folders=("$OPTARG") ;;
    h) sed -n '2,20s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
build=${1:-${TAVORINE_BUILD_DIR:-$root/build}}
pack=$build/bin/tavorine-pack
[ -x "$pack" ] || { echo "pack_bench: no $pack (build it first)" >&2; exit 2; }
for tool in convert identify mogrify gm vipsthumbnail /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "pack_bench: $tool is missing; scripts/setup --bench installs it" >&2; exit 2; }
done
cmake --build "$build" --target picture_quality >/dev/null
quality=$build/bin/picture_quality

work=$(mktemp -d "${TMPDIR:-/tmp}/tavorine-pack-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/real" "$work/big" "$work/ref"

# The photos: JPEGs of 1.3 MP or more with a camera's name in their EXIF
# data, each once (a wallpaper's sizes are one photo).
count=0
while IFS= read -r -d '' file; do
  read -r width height make < <(identify -format '%w %h %[EXIF:Make]\n' "$file[0]" 2>/dev/null || true)
  [ -n "${make:-}" ] && [ "$((width * height))" -ge 1300000 ] || continue
  count=$((count + 1))
  cp "$file" "$work/real/$count.jpg"
done < <(find "${folders[@]}" -type f \( -iname '*.jpg' -o -iname '*.jpeg' \) -print0 2>/dev/null | sort -z)
[ "$count" -gt 0 ] || { echo "pack_bench: no camera photos in ${folders[*]}; scripts/setup --bench installs some" >&2; exit 2; }
echo "preparing $photos photos of 4000x3000 from $count real ones..." >&2
ls "$work/real" | xargs -P "$(nproc)" -I{} convert "$work/real/{}" -auto-orient -resize '4000x3000!' -quality 92 "$work/big/{}"
for tool in pack vips im gm; do
  mkdir -p "$work/$tool-in"
  for n in $(seq "$photos"); do
    cp "$work/big/$(( (n - 1) % count + 1 )).jpg" "$work/$tool-in/IMG_$n.jpg"
  done
done
cat "$work"/*-in/* >/dev/null

# measure NAME COMMAND...: "NAME wall-seconds peak-RSS-MB"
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

# fit TOOL IN OUT: IN fitted into 1918x1078 by TOOL, written as JPEG
# quality 90 to OUT (or, for tavorine-pack, to OUT's folder as a package).
box=1918x1078
speed_of()
{
  case $1 in
    pack) measure tavorine-pack "$pack" make --name bench -o "$work/shows" "$work/pack-in" ;;
    vips) (cd "$work/vips-in" && measure vipsthumbnail sh -c "vipsthumbnail -s $box -o 'small-%s.jpg[Q=90,strip]' ./IMG_*.jpg 2>/dev/null") ;;
    im) (cd "$work/im-in" && measure mogrify mogrify -resize $box -quality 90 ./*.jpg) ;;
    gm) (cd "$work/gm-in" && measure "gm-mogrify" gm mogrify -resize $box -quality 90 ./*.jpg) ;;
  esac
}
fitted()
{
  local tool=$1 photo=$2 out=$3
  case $tool in
    pack) "$pack" make --name q -o "$work/q" --force "$photo" >/dev/null 2>&1 && cp "$work/q/q/q.1" "$out" ;;
    vips) vipsthumbnail "$photo" -s $box -o "$out[Q=90,strip]" 2>/dev/null ;;
    im) convert "$photo" -auto-orient -resize $box -quality 90 "$out" ;;
    gm) gm convert "$photo" -resize $box -quality 90 "$out" ;;
  esac
}

declare -A wall rss psnr worst ssim
for tool in pack vips im gm; do
  read -r _ wall[$tool] rss[$tool] <<<"$(speed_of $tool)"
  scores=$work/$tool.scores
  : >"$scores"
  for photo in "$work"/real/*.jpg; do
    out=$work/$tool-$(basename "$photo")
    fitted $tool "$photo" "$out"
    size=$(identify -format '%wx%h' "$out")
    reference=$work/ref/$(basename "$photo" .jpg)-$size.png
    [ -f "$reference" ] || convert "$photo" -auto-orient -filter Lanczos -resize "$size!" "$reference"
    QT_QPA_PLATFORM=offscreen "$quality" "$reference" "$out" >>"$scores" 2>/dev/null
  done
  read -r psnr[$tool] worst[$tool] ssim[$tool] < <(awk 'NR == 1 || $1 < w { w = $1 } { p += $1; s += $2 } END { printf "%.2f %.2f %.4f\n", p / NR, w, s / NR }' "$scores")
done

name() { case $1 in pack) echo tavorine-pack ;; vips) echo vipsthumbnail ;; im) echo mogrify ;; gm) echo "gm mogrify" ;; esac; }
verdict() { awk -v a="$1" -v b="$2" 'BEGIN { print (a <= b) ? "PASS" : "MISS" }'; }
megapixels=$(identify -format '%w %h\n' "$work"/real/*.jpg | awk '{ m = $1 * $2 / 1e6; if (NR == 1 || m < lo) lo = m; if (m > hi) hi = m } END { printf "%.1f to %.1f", lo, hi }')
echo "processors: $(nproc); speed: $photos photos of 4000x3000; quality: $count photos of $megapixels MP"
printf '%-14s %8s %12s %10s %11s %8s\n' "" "wall s" "peak RSS MB" "PSNR dB" "worst dB" "SSIM"
for tool in pack vips im gm; do
  printf '%-14s %8.2f %12.0f %10.2f %11.2f %8.4f\n' "$(name $tool)" "${wall[$tool]}" "${rss[$tool]}" "${psnr[$tool]}" "${worst[$tool]}" "${ssim[$tool]}"
done
limit=$(awk -v v="${wall[vips]}" 'BEGIN { printf "%.2f", 0.6 * v }')
echo "wall time at most 0.6x vipsthumbnail's: $(verdict "${wall[pack]}" "$limit") (${wall[pack]} s against $limit s)"
echo "peak RSS under 500 MB: $(verdict "${rss[pack]}" 499.999) (${rss[pack]} MB)"
echo "mean PSNR within 0.2 dB of vipsthumbnail's: $(verdict "$(awk -v v="${psnr[vips]}" 'BEGIN { print v - 0.2 }')" "${psnr[pack]}") (${psnr[pack]} against ${psnr[vips]} dB)"
echo "worst PSNR within 1 dB of vipsthumbnail's: $(verdict "$(awk -v v="${worst[vips]}" 'BEGIN { print v - 1 }')" "${worst[pack]}") (${worst[pack]} against ${worst[vips]} dB)"
