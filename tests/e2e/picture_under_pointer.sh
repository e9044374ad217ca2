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

# still_standing: the picture has not moved since picture_stands saw it.
still_standing()
{
    screenshot "$WORK/after.png"
    [ "$(picture_box "$WORK/after.png")" = "400 300 $LEFT $TOP" ]
}

# try_ending NAME WHY ACTION...: after one move onto the standing picture,
# ACTION must end the show. Under load the pause can run out first and the
# picture leave; then the try tells nothing and is made again.
try_ending()
{
    local name=$1 why=$2 attempt
    shift 2
    for attempt in 1 2 3; do
        run_until_picture "$name$attempt"
        # Straight onto the picture: the first move is only remembered.
        xdotool mousemove $((LEFT + 200)) $((TOP + 150))
        expect_running "$name$attempt" 0.3 "one pointer move onto the picture"
        still_standing || { signal_program "$name$attempt" TERM; wait_exit "$name$attempt" 2; continue; }
        "$@"
        if wait_exit "$name$attempt" 1; then
            [ "$EXIT_CODE" -eq 0 ] || fail "$name$attempt ended with exit code $EXIT_CODE after $why"
            step "$name$attempt ended after $why"
            return
        fi
        still_standing && fail "$name$attempt still runs 1 s after $why"
        signal_program "$name$attempt" TERM
        wait_exit "$name$attempt" 2
    done
    fail "the picture never stood still long enough to try $why"
}

second_move() { xdotool mousemove $((LEFT + 260)) $((TOP + 190)); }
click() { xdotool click 1; }

try_ending moves "a second move, over the picture" second_move
try_ending click "a click on the picture" click
