# FIFOs and devices where a package or the settings name a file, and
# natural file names the show must not complete: nothing blocks, the show
# goes on with what it can read, and SIGTERM ends it within 2 s.

. "$(dirname "$0")/lib.sh"

start_x
isolate

# expect_signal_ends NAME: SIGTERM ends the run cleanly within 2 s.
expect_signal_ends()
{
    signal_program "$1" TERM
    # Through its own clean-up: after 2 s a fallback would end it with SIGALRM.
    expect_exit "$1" "$PATIENCE" "SIGTERM"
}

step "a FIFO as picture 1 and as the information file"
folder="$WORK/shows/f"
mkdir -p "$folder"
mkfifo "$folder/f.1" "$folder/f.tvr"
red_pictures "$folder/f.2" "$folder/f.3"
write_settings "$WORK/shows" f 5
start_program fifo /s
wait_window "$PATIENCE" || fail "no window titled Tavorine within $PATIENCE s"
expect_event fifo "a readable picture read" picture
wait_until "$PATIENCE" shows_colour fifo '#ff0000' || fail "the readable pictures did not show within $PATIENCE s"
wait_until "$PATIENCE" grep -q "f\.1: is not a regular file" "$WORK/fifo.err" || fail "nothing on stderr about the FIFO f.1"
expect_signal_ends fifo

step "the information file names a FIFO as its icon; the dialog lists and shows it"
mkfifo "$WORK/shows/f/icon.png"
rm "$folder/f.tvr"
printf 'Fifo show\r\nAn author\r\n\r\n\r\n\r\n1.0\r\n\r\nicon.png\r\n5\r\n3\r\n' >"$folder/f.tvr"
start_program dialog /c
focus_window "$PATIENCE" "Options for Tavorine"
expect_running dialog 0.5 "opening over a FIFO icon"
xdotool key Escape
expect_exit dialog "$PATIENCE" "Escape"

step "a natural file name is never completed"
folder="$WORK/shows/holiday"
mkdir -p "$folder"
convert -size 400x300 xc:'#ff0000' "jpeg:$folder/holiday.1.jpg"
convert -size 400x300 xc:'#ff0000' "jpeg:$folder/holiday.2.jpg"
write_settings "$WORK/shows" holiday 5
start_program natural /s
wait_window "$PATIENCE" || fail "no window titled Tavorine within $PATIENCE s"
# The show counts no pictures and tries holiday.1 at every cycle; once it has
# said it cannot read it, it has made up its mind.
wait_until "$PATIENCE" grep -q "holiday/holiday\.1: " "$WORK/natural.err" ||
    fail "nothing on stderr about holiday.1: $(cat "$WORK/natural.err")"
for shot in 1 2 3; do
    screenshot "$WORK/natural$shot.png"
    [ -z "$(shown_colour "$WORK/natural$shot.png")" ] || fail "holiday.1.jpg was shown as holiday.1"
done
! next_event natural picture || fail "the show read a picture: $EVENT"
expect_signal_ends natural

step "a FIFO as the settings file"
rm -f "$SETTINGS"
mkfifo "$SETTINGS"
start_program settings /s
wait_window "$PATIENCE" || fail "no window titled Tavorine within $PATIENCE s"
wait_until "$PATIENCE" grep -q "cannot read the settings file" "$WORK/settings.err" ||
    fail "nothing on stderr about the settings file"
expect_signal_ends settings
[ -p "$SETTINGS" ] || fail "the show replaced the FIFO in place of the settings file"
