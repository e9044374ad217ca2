# /s covers the screen in black and brings the package's pictures on; keys
# leave it running, the first pointer move is only recorded, a second move
# ends it, and so do SIGTERM, SIGHUP and SIGINT, by which it then ends.

. "$(dirname "$0")/lib.sh"

start_x
isolate
make_package "$WORK/shows" t
write_settings "$WORK/shows" t 4

step "show ended by the pointer"
start_program show /s
wait_window "$PATIENCE" || fail "no window titled Tavorine within $PATIENCE s"
[ "$(window_geometry "$WINDOW")" = "${SCREEN_W}x${SCREEN_H}" ] ||
    fail "the show window is $(window_geometry "$WINDOW"), not the whole screen"
override_redirect "$WINDOW" || fail "the show window is not override-redirect: a window manager would frame it"

wait_until "$PATIENCE" eval 'screenshot "$WORK/picture.png"; colour=$(shown_colour "$WORK/picture.png")' ||
    fail "none of the package's pictures showed within $PATIENCE s"
step "picture in $colour is showing"
black=$(colour_count "$WORK/picture.png" '#000000')
[ "$black" -gt $((SCREEN_W * SCREEN_H * 9 / 10)) ] || fail "only $black pixels of the screen are black"

xdotool windowfocus --sync "$WINDOW"
[ "$(xdotool getwindowfocus)" = "$WINDOW" ] || fail "the show window did not take the keyboard focus"
xdotool key a Escape Return space
for key in a Escape Return space; do
    expect_reaction show "the key $key" running key
done

# The slides can graze the corners; the moves must land on the background.
wait_until "$PATIENCE" corner_is_black || fail "the top-left corner never became black"
xdotool mousemove 5 5
expect_reaction show "the first pointer move" running pointer "5,5 "

wait_until "$PATIENCE" corner_is_black || fail "the top-left corner never became black"
xdotool mousemove 40 40
expect_reaction show "the second pointer move" stopping pointer "40,40 "
expect_exit show "$PATIENCE" "the second pointer move"
[ -z "$(tavorine_windows)" ] || fail "a window titled Tavorine is left after the show ended"

# Ended cleanly, it ends by the signal: a host takes a plain exit for a show
# that gave up by itself. The alarm that ends a show whose clean-up hangs, 2 s
# after the signal, would end it by SIGALRM instead.
for signal in TERM HUP INT; do
    step "show ended by SIG$signal"
    start_program "$signal" /s
    wait_window "$PATIENCE" || fail "no window titled Tavorine within $PATIENCE s"
    expect_event "$signal" "a picture read" picture
    signal_program "$signal" "$signal" || fail "the show is not running"
    expect_exit "$signal" "$PATIENCE" "SIG$signal"
done
