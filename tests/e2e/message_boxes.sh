# /a and a start without arguments each show a box titled Tavorine with their
# message; the box waits for the user, and Return closes it and ends the
# program.

. "$(dirname "$0")/lib.sh"

start_x
isolate
make_package "$WORK/shows" t
write_settings "$WORK/shows" t 4

# text_pixels NAME: dark pixels in the box above its button row.
text_pixels()
{
    local left top width height
    read -r width height left top <<<"$(xwininfo -id "$WINDOW" |
        sed -n 's/^ *-geometry \([0-9]*\)x\([0-9]*\)+\([0-9]*\)+\([0-9]*\).*/\1 \2 \3 \4/p')"
    screenshot "$WORK/$1.png"
    convert "$WORK/$1.png" -crop "${width}x$((height - 40))+$left+$top" +repage -colorspace gray \
        -threshold 40% -negate -precision 16 -format '%[fx:round(mean*w*h)]' info:
}

# check NAME ARGUMENT...: sets TEXT to the box's text_pixels.
check()
{
    local name=$1 size
    shift
    step "tavorine ${*:-without arguments}"
    start_program "$name" "$@"
    expect_event "$name" "its box" box up
    wait_window "$PATIENCE" || fail "$name showed no window titled Tavorine within $PATIENCE s"
    size=$(window_geometry "$WINDOW")
    [ "${size%x*}" -lt 800 ] && [ "${size#*x}" -lt 300 ] || fail "$name's window is $size, not a message box"
    expect_running "$name" 0.5 "showing its box"
    TEXT=$(text_pixels "$name")
    [ "$TEXT" -gt 200 ] || fail "$name's box shows no text"
    # It takes the keyboard itself: there is no window manager to hand it.
    wait_until "$PATIENCE" has_keyboard "$WINDOW" || fail "$name's box never took the keyboard"
    xdotool key Return
    expect_event "$name" "its box closed" box closed
    expect_exit "$name" "$PATIENCE" "Return"
    [ -z "$(tavorine_windows)" ] || fail "a window titled Tavorine is left after $name ended"
}

check password /a
password_text=$TEXT
check bare
# The bare start explains the switches in two lines; /a says one short thing.
[ "$TEXT" -gt $((2 * password_text)) ] ||
    fail "the bare start's box holds no more text ($TEXT dark pixels) than the /a box ($password_text)"
