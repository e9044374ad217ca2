# Over the picture, the pointer ends the show as it does over the
# background: a second move, or a click on the picture.

. "$(dirname "$0")/lib.sh"

start_x
isolate
make_package "$WORK/shows" t
# The slowest speed: a picture stands still for four seconds or more.
write_settings "$WORK/shows" t 1

# Sets LEFT and TOP when a whole picture stands in the same place on two
# screenshots in a row.
picture_stands()
{
    local first second colour now
    screenshot "$WORK/a.png"
    first=$(picture_box "$WORK/a.png")
    [ "${first% * *}" = "400 300" ] || return 1
    screenshot "$WORK/b.png"
    second=$(picture_box "$WORK/b.png")
    [ "$second" = "$first" ] || return 1
    colour=$(shown_colour "$WORK/b.png") || return 1
    [ "$(colour_count "$WORK/b.png" "$colour")" -gt 114000 ] || return 1
    read -r _ _ LEFT TOP <<<"$first"
    # A pause is cut short when the clock's minute turns over: keep the
    # moves and the click clear of it.
    now=$(date +%-S)
    [ "$now" -ge 2 ] && [ "$now" -le 53 ]
}

# run_until_picture NAME: a show whose picture now stands still at LEFT, TOP.
run_until_picture()
{
    start_program "$1" /s
    wait_window 5 || fail "no window titled Tavorine within 5 s"
    wait_until 20 picture_stands || fail "no picture stood still on the screen within 20 s"
    step "picture stands at $LEFT,$TOP"
}

run_until_picture moves
# Straight onto the picture: the first move is only remembered.
xdotool mousemove $((LEFT + 200)) $((TOP + 150))
expect_running moves 0.5 "one pointer move onto the picture"
xdotool mousemove $((LEFT + 260)) $((TOP + 190))
expect_exit moves 1 "a second move, over the picture"

run_until_picture click
xdotool mousemove $((LEFT + 200)) $((TOP + 150))
expect_running click 0.5 "one pointer move onto the picture"
xdotool click 1
expect_exit click 1 "a click on the picture"
