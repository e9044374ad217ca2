# In the window a screen-saver host gives it, the show draws at that
# window's size and follows it when it is resized, opening no window of its
# own, not even for a message; on the root window likewise, at 24 bits a
# pixel and at 16. SIGTERM ends it within a second, and so does the host
# destroying its window.

. "$(dirname "$0")/lib.sh"

start_x
isolate
make_package "$WORK/shows" t
# The slowest speed: each picture stands still for 3 to 4 s.
write_settings "$WORK/shows" t ""

# wait_box SECONDS WINDOW WIDTH HEIGHT: until a whole picture of that size
# shows in the window.
shows_box()
{
    screenshot "$WORK/box.png" "$1"
    box=$(picture_box "$WORK/box.png")
    [ "${box% * *}" = "$2 $3" ] && shown_colour "$WORK/box.png" >/dev/null
}
wait_box()
{
    wait_until "$1" shows_box "$2" "$3" "$4" ||
        fail "no whole $3x$4 picture in window $2 within $1 s; last seen: '$box'"
    step "a ${3}x$4 picture shows in window $2"
}

expect_no_window_of_its_own()
{
    [ "$(viewable_windows)" = "$1" ] || fail "the show put windows of its own on screen: $(viewable_windows)"
}

start_host small 320 240 100 100
before=$(viewable_windows)

step "in a 320x240 window"
start_program small --window-id "$HOST"
# 400x300 pictures, fitted with a pixel of black around them: 317x238.
wait_box 10 "$HOST" 317 238
expect_no_window_of_its_own "$before"
screenshot "$WORK/small-window.png"

step "the host makes its window 480x300"
xdotool windowsize "$HOST" 480 300
wait_box 15 "$HOST" 397 298
signal_program small TERM || fail "the show in the small window is not running"
expect_exit small 1 "SIGTERM"
end_host small

step "on the root window"
start_program root --root
wait_box 10 root 400 300
expect_no_window_of_its_own ""
screenshot "$WORK/root-window.png"
signal_program root TERM || fail "the show on the root window is not running"
expect_exit root 1 "SIGTERM"

step "in a window that starts a pixel large and grows, as MATE's preview does"
start_host grows 1 1 100 100
start_program grows --window-id "$HOST"
# Grown once the show watches the window, as the preview grows once shown.
wait_until 5 eval 'xwininfo -events -id "$HOST" | grep -q StructureNotify' ||
    fail "the show never watched its window for changes of size"
xdotool windowsize "$HOST" 320 240
# The slowest speed keeps a picture over 3 s: one fitted to a pixel would
# leave the window black that long.
wait_box 3 "$HOST" 317 238
signal_program grows TERM || fail "the show in the growing window is not running"
expect_exit grows 1 "SIGTERM"
end_host grows

step "in XScreenSaver's manner: --root with the window in XSCREENSAVER_WINDOW"
start_host gone 200 150 0 0
XSCREENSAVER_WINDOW=$HOST start_program gone --root
wait_box 10 "$HOST" 197 148
end_host gone
expect_exit gone 1 "the host destroyed its window"

step "a tune that cannot play: the message goes to standard error, and the show goes on"
echo "Words for a song, still waiting for its tune." >"$WORK/shows/t/t1.mid"
set_sound 1
start_host tunes 320 240 100 100
before=$(viewable_windows)
TAVORINE_AUDIO_FILE="$WORK/music.wav" start_program tunes --window-id "$HOST"
wait_until 10 grep -q 'tavorine: Unknown sound playback error' "$WORK/tunes.err" ||
    fail "the failed tune was not told on standard error: $(cat "$WORK/tunes.err")"
wait_box 10 "$HOST" 317 238
expect_no_window_of_its_own "$before"
signal_program tunes TERM || fail "the show with a failing tune is not running"
expect_exit tunes 1 "SIGTERM"
end_host tunes

step "a window that does not exist"
start_program missing --window-id 0x1fffff
wait_exit missing 5 || fail "the show for a missing window still runs"
[ "$EXIT_CODE" -eq 1 ] || fail "the show for a missing window ended with $EXIT_CODE, not 1"
grep -q 'no X window 0x1fffff' "$WORK/missing.err" || fail "a missing window was told as: $(cat "$WORK/missing.err")"

step "on the root window of a 16-bit X server"
stop_x
SCREEN_DEPTH=16 start_x
start_program deep --root
wait_box 10 root 400 300
signal_program deep TERM || fail "the show on the 16-bit root window is not running"
expect_exit deep 1 "SIGTERM"
