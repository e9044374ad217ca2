# tavorine-pack make and check on folders as phones and cameras leave them:
# sidecars left out in one line, the limit counted on pictures, HEIC, WebP
# and TIFF read, a JPEG cut short named and left out, --force beside the
# user's own files, the leftovers of a killed make, and what the tool
# prints kept to one safe line per thing.

. "$(dirname "$0")/lib.sh"

PACK=$(dirname "$TAVORINE")/tavorine-pack
[ -x "$PACK" ] || fail "no tavorine-pack beside $TAVORINE"
export XDG_CONFIG_HOME="$WORK/config"

# no_stray_messages FILE: every line is the tool's own, none a library's
# that names no file.
no_stray_messages()
{
    ! grep -v '^tavorine-pack: ' "$1" | grep -q . || fail "lines not the tool's own in $1: $(grep -v '^tavorine-pack: ' "$1")"
}

mkdir -p "$WORK/camera"
convert -size 1600x1200 plasma:fractal -seed 3 -quality 92 "$WORK/photo.jpg"
for n in 1 2 3; do
    cp "$WORK/photo.jpg" "$WORK/camera/IMG_$n.JPG"
    echo '<x:xmpmeta xmlns:x="adobe:ns:meta/"></x:xmpmeta>' >"$WORK/camera/IMG_$n.xmp"
    echo '{"title": "IMG_'$n'.JPG"}' >"$WORK/camera/IMG_$n.JPG.json"
done
echo '<?xml version="1.0"?><plist/>' >"$WORK/camera/IMG_2.AAE"
printf '\0\0\0\024ftypqt  \0\0\0\0qt  ' >"$WORK/camera/IMG_2.MOV"

step "sidecars are left out in one line, even with --strict"
"$PACK" make --strict --name camera -o "$WORK/shows" "$WORK/camera" >"$WORK/make.out" 2>"$WORK/make.err" ||
    fail "make of a camera folder failed: $(cat "$WORK/make.err")"
[ "$(cat "$WORK/make.err")" = "tavorine-pack: left out 8 files that are not pictures: 3 .json, 3 .xmp, 1 .aae, 1 .mov" ] ||
    fail "make said: $(cat "$WORK/make.err")"
grep -qx "made $WORK/shows/camera: 3 pictures, 0 tunes" "$WORK/make.out" || fail "make said: $(cat "$WORK/make.out")"

step "a JPEG and a PNG cut short are named and left out, and check finds them"
head -c 60000 "$WORK/photo.jpg" >"$WORK/camera/IMG_4.JPG"
convert "$WORK/photo.jpg" "$WORK/photo.png"
head -c 100000 "$WORK/photo.png" >"$WORK/camera/scan.png"
"$PACK" make --name cut -o "$WORK/shows" "$WORK/camera" >"$WORK/make.out" 2>"$WORK/make.err" ||
    fail "make with a JPEG cut short failed: $(cat "$WORK/make.err")"
grep -qx "tavorine-pack: skipped $WORK/camera/IMG_4.JPG: damaged: Corrupt JPEG data: premature end of data segment" \
    "$WORK/make.err" || fail "make said: $(cat "$WORK/make.err")"
grep -qx "tavorine-pack: skipped $WORK/camera/scan.png: damaged: cut short: the PNG file ends within a chunk" \
    "$WORK/make.err" || fail "make said: $(cat "$WORK/make.err")"
no_stray_messages "$WORK/make.err"
rm "$WORK/camera/scan.png"
"$PACK" make --strict --name strict -o "$WORK/shows" "$WORK/camera" >/dev/null 2>"$WORK/make.err" &&
    fail "make --strict took a JPEG cut short"
cp "$WORK/camera/IMG_4.JPG" "$WORK/shows/cut/cut.3"
"$PACK" check "$WORK/shows/cut" >"$WORK/check.out" 2>"$WORK/check.err" && fail "check passed a JPEG cut short"
grep -q "^$WORK/shows/cut/cut.3: error: is damaged (Corrupt JPEG data: premature end of data segment)" "$WORK/check.out" ||
    fail "check said: $(cat "$WORK/check.out")"
[ ! -s "$WORK/check.err" ] || fail "check wrote: $(cat "$WORK/check.err")"

step "998 pictures and a broken one: the limit counts the pictures"
mkdir -p "$WORK/many"
convert -size 8x8 xc:'#336699' "$WORK/tiny.png"
for n in $(seq 998); do
    ln "$WORK/tiny.png" "$WORK/many/$n.png"
done
printf x >"$WORK/many/broken.jpg"
"$PACK" make --name many -o "$WORK/shows" "$WORK/many" >"$WORK/make.out" 2>"$WORK/make.err" ||
    fail "make of 998 pictures and a broken one failed: $(cat "$WORK/make.err")"
grep -qx "made $WORK/shows/many: 998 pictures, 0 tunes; 1 source left out" "$WORK/make.out" ||
    fail "make said: $(cat "$WORK/make.out") $(cat "$WORK/make.err")"
"$PACK" make --dry-run --max-pictures 3 --name few -o "$WORK/shows" "$WORK/many" >"$WORK/plan.out" 2>/dev/null
[ "$(sed -n '2,4p' "$WORK/plan.out")" = "  few.1 from $WORK/many/1.png
  few.2 from $WORK/many/333.png
  few.3 from $WORK/many/666.png" ] || fail "the dry run planned: $(cat "$WORK/plan.out")"
[ ! -e "$WORK/shows/few" ] || fail "the dry run made $WORK/shows/few"

step "phones' formats: HEIC, WebP and TIFF"
mkdir -p "$WORK/phone"
for format in heic webp tiff; do
    convert -size 1200x900 gradient:'#ff0000-#0000ff' "$WORK/phone/photo.$format"
done
cp "$(dirname "$TAVORINE")/../share/tavorine/shows/test/test1.mid" "$WORK/phone/tune.mid"
"$PACK" make --strict --name phone -o "$WORK/shows" "$WORK/phone" >"$WORK/make.out" 2>"$WORK/make.err" ||
    fail "make of HEIC, WebP and TIFF photos failed: $(cat "$WORK/make.err")"
grep -qx "made $WORK/shows/phone: 3 pictures, 1 tune" "$WORK/make.out" || fail "make said: $(cat "$WORK/make.out")"

step "--force beside the user's own folder"
mkdir "$WORK/shows/camera/originals"
cp "$WORK/photo.jpg" "$WORK/shows/camera/originals/"
"$PACK" make --force --name camera -o "$WORK/shows" "$WORK/phone" >/dev/null 2>"$WORK/make.err" &&
    fail "make --force replaced a package holding the user's own folder"
grep -q "holds what is not the package's: originals/" "$WORK/make.err" || fail "make said: $(cat "$WORK/make.err")"
[ -f "$WORK/shows/camera/originals/photo.jpg" ] || fail "the user's photo is gone"

step "what a killed make leaves is removed by the next"
mkdir -p "$WORK/slow"
for n in $(seq 40); do
    ln "$WORK/photo.jpg" "$WORK/slow/IMG_$n.jpg"
done
one_cpu=()
command -v taskset >/dev/null && one_cpu=(taskset -c 0)
"${one_cpu[@]}" "$PACK" make --name slow -o "$WORK/killed" "$WORK/slow" >/dev/null 2>&1 &
make_pid=$!
working() { [ -n "$(find "$WORK/killed" -maxdepth 2 -name 'part-*' 2>/dev/null | head -n1)" ]; }
wait_until 20 working || fail "make never got under way"
kill -KILL "$make_pid"
wait "$make_pid"
staging=$(find "$WORK/killed" -maxdepth 1 -name '.slow.making-*')
[ -n "$staging" ] || fail "the killed make left no staging folder to clean up"
"$PACK" make --name slow -o "$WORK/killed" "$WORK/camera" >/dev/null 2>"$WORK/make.err" || fail "the next make failed: $(cat "$WORK/make.err")"
grep -q "^tavorine-pack: removed $staging (.* MB), left by a make that was killed$" "$WORK/make.err" ||
    fail "the next make said: $(cat "$WORK/make.err")"
[ "$(ls -A "$WORK/killed")" = slow ] || fail "left beside the package: $(ls -A "$WORK/killed")"

step "what the tool prints"
"$PACK" --version | grep -qx "tavorine-pack [0-9.]*" || fail "--version said: $("$PACK" --version 2>&1)"
"$PACK" info "$WORK/nowhere" >"$WORK/info.out" 2>"$WORK/info.err" && fail "info on a missing folder succeeded"
[ "$(cat "$WORK/info.err")" = "tavorine-pack: $WORK/nowhere: no such folder" ] && [ ! -s "$WORK/info.out" ] ||
    fail "info on a missing folder said: $(cat "$WORK/info.out" "$WORK/info.err")"
"$PACK" check "$WORK/shows/phone" >"$WORK/check.out" 2>&1
grep -qx "$WORK/shows/phone: no problems found" "$WORK/check.out" || fail "check of a sound package said: $(cat "$WORK/check.out")"
# A title that would set the terminal's title and clear its screen, and a
# file name of two lines.
printf '\033]0;owned\a\033[2J\r\nMe\r\n\r\n\r\n\r\n1.0\r\n\r\n\r\n\033[5m\r\n3\r\n' >"$WORK/shows/phone/phone.tvr"
touch "$WORK/shows/phone/$(printf 'two\nlines')" "$WORK/shows/phone/$(printf 'caf\351.jpg')"
"$PACK" info "$WORK/shows/phone" >"$WORK/info.out"
"$PACK" check "$WORK/shows/phone" >"$WORK/check.out"
for printed in "$WORK/info.out" "$WORK/check.out"; do
    ! LC_ALL=C grep -q "$(printf '[\001-\011\013-\037\177]')" "$printed" || fail "control characters printed raw: $(cat -v "$printed")"
done
grep -qF 'title:               \e]0;owned\a\e[2J' "$WORK/info.out" || fail "info said: $(cat "$WORK/info.out")"
grep -qF "$WORK/shows/phone/two\\nlines: warning: the show never reads this file" "$WORK/check.out" ||
    fail "check said: $(cat "$WORK/check.out")"
"$PACK" check --json "$WORK/shows/phone" >"$WORK/check.json"
grep -q "\"file_base64\": \"$(printf 'caf\351.jpg' | base64)\"" "$WORK/check.json" || fail "check --json said: $(cat "$WORK/check.json")"
