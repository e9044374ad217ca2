# A package whose tunes are not MIDI files: the sound error box comes up over
# the show, Return closes it and the show goes on, the box comes back at a
# later cycle as another tune fails, and SIGTERM ends the program even while
# a box waits for the user.

. "$(dirname "$0")/lib.sh"

start_x
isolate
# Sounds of tunes are kept here, not in the home folder.
export XDG_CACHE_HOME="$WORK/cache"
make_package "$WORK/shows" t
echo "Words for a song, still waiting for its tune." >"$WORK/shows/t/t1.mid"
: >"$WORK/shows/t/t2.mid"
write_settings "$WORK/shows" t 4
set_sound 1
# A sound output that always opens, so only the tunes can fail.
export TAVORINE_AUDIO_FILE="$WORK/music.wav"

# box_pixels: "width height left top" of the box in BOX.
box_pixels()
{
    xwininfo -id "$BOX" | sed -n 's/^ *-geometry \([0-9]*\)x\([0-9]*\)+\([0-9]*\)+\([0-9]*\).*/\1 \2 \3 \4/p'
}

# expect_error_box WHEN: BOX is a message box of the size of one, showing a
# wide run of text above its button.
expect_error_box()
{
    local width height left top text
    read -r width height left top <<<"$(box_pixels)"
    [ -n "$width" ] || fail "the box $1 went away before it could be looked at"
    [ "$width" -lt 800 ] && [ "$height" -lt 300 ] || fail "the window titled Tavorine $1 is ${width}x$height, not a message box"
    import -window "$BOX" "$WORK/box.png"
    convert "$WORK/box.png" -crop "${width}x$((height - 40))+0+0" +repage -colorspace gray -threshold 40% -negate \
        "$WORK/box-text.png"
    text=$(convert "$WORK/box-text.png" -precision 16 -format "%[fx:round(mean*w*h)]" info:)
    width=$(convert "$WORK/box-text.png" -trim -format "%w" info:)
    [ "$text" -gt 200 ] && [ "$width" -gt 300 ] ||
        fail "the box $1 shows no line of text ($text dark pixels, $width wide)"
}

box_gone()
{
    ! xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

dismiss()
{
    local box=$BOX
    # It takes the keyboard itself: there is no window manager to hand it.
    wait_until "$PATIENCE" has_keyboard "$box" || fail "the box $box never took the keyboard"
    xdotool key Return
    wait_until "$PATIENCE" box_gone "$box" || fail "the box stayed up $PATIENCE s after Return"
}

# picture_outside_box FILE: one of the package's pictures, or part of it, is
# in the screenshot FILE. A box up in it is blacked out: its pale grey would
# count as a colour.
picture_outside_box()
{
    local width=0 height=0 left=0 top=0 colour count=0
    [ -n "$BOX" ] && read -r width height left top <<<"$(box_pixels)"
    convert "$1" -fill black -draw "rectangle $left,$top $((left + width)),$((top + height))" \
        "$WORK/outside.png"
    for colour in "${PACKAGE_COLOURS[@]}"; do
        count=$((count + $(colour_count "$WORK/outside.png" "$colour")))
    done
    [ "$count" -gt 500 ]
}

start_program bad /s
wait_until "$PATIENCE" message_box || fail "no message box within $PATIENCE s of the start"
expect_error_box "at the start"
show_window || fail "no full-screen show window under the box"
wait_until "$PATIENCE" grep -q 't[12]\.mid' "$WORK/bad.err" || fail "nothing on stderr about the tune that failed"
expect_running bad 1 "bringing up the box"
dismiss
step "Return closed the first box"

# The box stops the show until the user answers, so each box that comes up
# before a picture has shown is answered too.
picture=
boxes=1
deadline=$(($(now_ms) + 2 * PATIENCE * 1000))
while :; do
    [ "$(now_ms)" -lt "$deadline" ] ||
        fail "within $((2 * PATIENCE)) s of the first Return: picture ${picture:-none}, $((boxes - 1)) more boxes"
    running bad || fail "the show ended after the first box"
    show_window || fail "the show window went away after the first box"
    # A box only goes when answered, so one up now was up for the screenshot.
    screenshot "$WORK/show.png"
    message_box
    [ -z "$picture" ] && picture_outside_box "$WORK/show.png" && picture=shown
    if [ -n "$BOX" ]; then
        boxes=$((boxes + 1))
        expect_error_box "number $boxes"
        [ -n "$picture" ] && break
        dismiss
    fi
    sleep 0.1
done
step "a picture showed and box number $boxes came up"

expect_running bad 0.5 "the next box"
message_box || fail "the box went away by itself"
signal_program bad TERM
expect_exit bad "$PATIENCE" "SIGTERM with a box open"
[ -z "$(tavorine_windows)" ] || fail "a window titled Tavorine is left after the program ended"
