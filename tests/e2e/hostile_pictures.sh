# Pictures and icons that would have the program read other files or hold
# gigabytes: an SVG naming a FIFO, JPEGs whose headers claim 30000x30000,
# and a valid 16-bit PNG larger than Qt's own allocation limit. The show, the
# dialog and tavorine-pack refuse the first two with a message naming the
# file, never hang, and show or pack the third.

. "$(dirname "$0")/lib.sh"

MAKE_PICTURE=${3:?usage: $0 tavorine e2e_host_window make_hostile_picture}
PACK=$(dirname "$TAVORINE")/tavorine-pack
[ -x "$PACK" ] || fail "no tavorine-pack beside $TAVORINE"

start_x
isolate

# within SECONDS WHAT COMMAND...: runs COMMAND, its exit status in STATUS;
# fails when it still runs after SECONDS. Its own standard error may be
# sent to a file: the failure goes to the script's, kept as 3.
exec 3>&2
within()
{
    local seconds=$1 what=$2
    shift 2
    timeout -k 2 "$seconds" "$@"
    STATUS=$?
    [ "$STATUS" -ne 124 ] && [ "$STATUS" -ne 137 ] || fail "$what still ran after $seconds s" 2>&3
}

picture()
{
    "$MAKE_PICTURE" "$@" || fail "could not make the picture $2"
}

mkfifo "$WORK/fifo"

step "an SVG naming a FIFO as picture 1"
folder="$WORK/shows/s"
mkdir -p "$folder"
picture svg "$folder/s.1" "$WORK/fifo"
red_pictures "$folder/s.2" "$folder/s.3"
write_settings "$WORK/shows" s 5
start_program svg /s
wait_window 5 || fail "no window titled Tavorine within 5 s"
wait_until 10 grep -q "s\.1: is an SVG drawing" "$WORK/svg.err" || fail "nothing on stderr about the drawing s.1"
wait_until 10 shows_colour svg '#ff0000' || fail "the readable pictures did not show within 10 s"
signal_program svg TERM
expect_exit svg 2 "SIGTERM"

step "an SVG naming a FIFO as the icon"
picture svg "$folder/icon.svg" "$WORK/fifo"
printf 'Drawn show\r\nAn author\r\n\r\n\r\n\r\n1.0\r\n\r\nicon.svg\r\n5\r\n3\r\n' >"$folder/s.tvr"
start_program dialog /c
focus_window 5 "Options for Tavorine"
screenshot "$WORK/dialog.png"
xdotool key Escape
expect_exit dialog 2 "Escape"

step "tavorine-pack make and check over the drawing"
mkdir -p "$WORK/sources"
cp "$folder/s.1" "$WORK/sources/drawing.svg"
red_pictures "$WORK/sources/red.png"
within 20 "tavorine-pack make" "$PACK" make --name made -o "$WORK/made" --icon "$folder/icon.svg" "$WORK/sources" \
    >"$WORK/make.out" 2>"$WORK/make.err"
[ "$STATUS" -eq 0 ] || fail "tavorine-pack make ended with $STATUS: $(cat "$WORK/make.err")"
grep -q "skipped $WORK/sources/drawing.svg: .*is an SVG drawing" "$WORK/make.err" ||
    fail "make did not say why it left out the drawing: $(cat "$WORK/make.err")"
grep -q "skipped $folder/icon.svg: .*is an SVG drawing" "$WORK/make.err" ||
    fail "make did not say why it left out the icon: $(cat "$WORK/make.err")"
[ -f "$WORK/made/made/made.1" ] && [ ! -e "$WORK/made/made/made.2" ] || fail "make did not pack the one readable picture"
within 20 "tavorine-pack check" "$PACK" check "$folder" >"$WORK/check.out" 2>&1
[ "$STATUS" -eq 1 ] || fail "tavorine-pack check ended with $STATUS: $(cat "$WORK/check.out")"
grep -q "s\.1: error: .*is an SVG drawing" "$WORK/check.out" || fail "check said: $(cat "$WORK/check.out")"
grep -q "icon.svg.*is an SVG drawing" "$WORK/check.out" || fail "check said nothing of the icon: $(cat "$WORK/check.out")"

step "JPEGs claiming 30000x30000 and a 16-bit PNG of 6000x4000"
folder="$WORK/shows/b"
mkdir -p "$folder"
picture jpeg "$folder/b.1" 30000x30000 progressive 444
picture jpeg "$folder/b.2" 20000x20000 progressive 444
picture jpeg "$folder/b.3" 30000x30000 progressive 420
picture png "$folder/b.4" 6000x4000 16 rgba '#0000ff'
write_settings "$WORK/shows" b 5
start_program bombs /s
wait_window 5 || fail "no window titled Tavorine within 5 s"
for n in 1 2 3; do
    wait_until 30 grep -q "b\.$n: is .*: decoding it would take .* MB, more than the 256 MB" "$WORK/bombs.err" ||
        fail "nothing on stderr about b.$n"
done
wait_until 20 shows_colour bombs '#0000ff' || fail "the 16-bit PNG was never shown"
signal_program bombs TERM
expect_exit bombs 2 "SIGTERM"

step "tavorine-pack make on the bombs and the 16-bit PNG"
mkdir -p "$WORK/photos"
cp "$folder/b.1" "$WORK/photos/bomb.jpg"
cp "$folder/b.4" "$WORK/photos/deep.png"
within 30 "tavorine-pack make" "$PACK" make --name deep -o "$WORK/made" "$WORK/photos" >"$WORK/make.out" 2>"$WORK/make.err"
[ "$STATUS" -eq 0 ] || fail "tavorine-pack make ended with $STATUS: $(cat "$WORK/make.err")"
grep -q "skipped $WORK/photos/bomb.jpg: .*more than the 256 MB" "$WORK/make.err" ||
    fail "make did not say why it left out the bomb: $(cat "$WORK/make.err")"
grep -q "deep.png" "$WORK/make.err" && fail "make left out the 16-bit PNG: $(cat "$WORK/make.err")"
[ "$(identify -format '%wx%h' "$WORK/made/deep/deep.1")" = 1617x1078 ] ||
    fail "the 16-bit PNG was packed as $(identify -format '%wx%h' "$WORK/made/deep/deep.1")"
