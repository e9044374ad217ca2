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

# wait_box NAME WINDOW WIDTH HEIGHT: a whole picture of that size stands
# still in the window, where the trace of run NAME puts it.
shows_box()
{
    screenshot "$WORK/box.png" "$1"
    box=$(picture_box "$WORK/box.png")
    [ "$box" = "$STILL" ] && [ "${box% * *}" = "$2 $3" ] && shown_colour "$WORK/box.png" >/dev/null
}
wait_box()
{
    while_still "$1" shows_box "$2" "$3" "$4" ||
        fail "no whole $3x$4 picture stood still in window $2; last seen: '$box', the trace's: '$STILL'"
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
wait_box small "$HOST" 317 238
expect_no_window_of_its_own "$before"
screenshot "$WORK/small-window.png"

step "the host makes its window 480x300"
xdotool windowsize "$HOST" 480 300
wait_box small "$HOST" 397 298
signal_program small TERM || fail "the show in the small window is not running"
expect_exit small "$PATIENCE" "SIGTERM"
end_host small

step "on the root window"
start_program root --root
wait_box root root 400 300
expect_no_window_of_its_own ""
screenshot "$WORK/root-window.png"
signal_program root TERM || fail "the show on the root window is not running"
expect_exit root "$PATIENCE" "SIGTERM"

step "in a window that starts a pixel large and grows, as MATE's preview does"
# The show gives a window so small a moment to grow before it reads its first
# picture: read for a pixel, the picture would leave the window black for a
# whole pause. On a loaded machine the window may grow only after that
# moment; the trace says so, and the try is made again.
for attempt in 1 2 3; do
    start_host grows 1 1 100 100
    start_program grows --window-id "$HOST"
    # Grown once the show watches the window, as the preview grows once shown.
    wait_until "$PATIENCE" eval 'xwininfo -events -id "$HOST" | grep -q StructureNotify' ||
        fail "the show never watched its window for changes of size"
    xdotool windowsize "$HOST" 320 240
    expect_event grows "its first picture read" picture
    read -r fitted screen _ <<<"$EVENT"
    [ "$screen" = 320x240 ] && break
    step "the first picture was read for a $screen window, $EVENT_MS ms after the start"
    signal_program grows TERM || fail "the show in the growing window is not running"
    expect_exit grows "$PATIENCE" "SIGTERM"
    end_host grows
done
[ "$screen" = 320x240 ] || fail "the show never waited for its window to grow: its first picture was read for $screen"
[ "$fitted" = 317x238 ] || fail "the first picture was read at $fitted for a 320x240 window"
wait_box grows "$HOST" 317 238
signal_program grows TERM || fail "the show in the growing window is not running"
expect_exit grows "$PATIENCE" "SIGTERM"
end_host grows

step "in XScreenSaver's manner: --root with the window in XSCREENSAVER_WINDOW"
start_host gone 200 150 0 0
XSCREENSAVER_WINDOW=$HOST start_program gone --root
wait_box gone "$HOST" 197 148
end_host gone
expect_exit gone "$PATIENCE" "the host destroyed its window"

step "a tune that cannot play: the message goes to standard error, and the show goes on"
echo "Words for a song, still waiting for its tune." >"$WORK/shows/t/t1.mid"
set_sound 1
start_host tunes 320 240 100 100
before=$(viewable_windows)
TAVORINE_AUDIO_FILE="$WORK/music.wav" start_program tunes --window-id "$HOST"
wait_until "$PATIENCE" grep -q 'tavorine: Unknown sound playback error' "$WORK/tunes.err" ||
    fail "the failed tune was not told on standard error: $(cat "$WORK/tunes.err")"
wait_box tunes "$HOST" 317 238
expect_no_window_of_its_own "$before"
signal_program tunes TERM || fail "the show with a failing tune is not running"
expect_exit tunes "$PATIENCE" "SIGTERM"
end_host tunes

step "a window that does not exist"
start_program missing --window-id 0x1fffff
wait_exit missing "$PATIENCE" || fail "the show for a missing window still runs"
[ "$EXIT_CODE" -eq 1 ] || fail "the show for a missing window ended with $EXIT_CODE, not 1"
grep -q 'no X window 0x1fffff' "$WORK/missing.err" || fail "a missing window was told as: $(cat "$WORK/missing.err")"

step "on the root window of a 16-bit X server"
stop_x
SCREEN_DEPTH=16 start_x
start_program deep --root
wait_box deep root 400 300
signal_program deep TERM || fail "the show on the 16-bit root window is not running"
expect_exit deep "$PATIENCE" "SIGTERM"
