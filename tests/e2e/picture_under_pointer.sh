# Over the picture, the pointer ends the show as it does over the
# background: a second move, or a click on the picture.

. "$(dirname "$0")/lib.sh"

start_x
isolate
make_package "$WORK/shows" t
# The slowest speed: a picture stands still for four seconds or more.
write_settings "$WORK/shows" t 1

# try_ending NAME WHY WORD ACTION...: once a picture stands still on the
# screen, one move onto it is only remembered, and ACTION over it, which the
# trace reports as WORD, must end the show. A pause cut short (under load,
# or as the clock's minute turns over) before the show saw ACTION tells
# nothing, and the try is made again.
try_ending()
{
    local name=$1 why=$2 word=$3 attempt run
    shift 3
    for attempt in 1 2 3; do
        run=$name$attempt
        start_program "$run" /s
        while_still "$run" shows_still || fail "no picture stood still on the screen where the trace put it: see $WORK/still.png"
        read -r _ _ LEFT TOP <<<"$STILL"
        step "picture stands at $LEFT,$TOP"
        # Straight onto the picture.
        xdotool mousemove $((LEFT + 200)) $((TOP + 150))
        expect_reaction "$run" "one pointer move onto the picture" running pointer "$((LEFT + 200)),$((TOP + 150)) "
        "$@"
        expect_event "$run" "$why" "$word"
        if stood_still "$run" "$EVENT_LINE"; then
            [ "${EVENT##* }" = stopping ] || fail "the show goes on after $why, the picture standing still: $EVENT"
            expect_exit "$run" "$PATIENCE" "$why"
            return
        fi
        step "the picture moved on before the show saw $why; trying again"
        signal_program "$run" TERM
        wait_exit "$run" "$PATIENCE"
    done
    fail "the picture never stood still long enough to try $why"
}

second_move() { xdotool mousemove $((LEFT + 260)) $((TOP + 190)); }
click() { xdotool click 1; }

try_ending moves "a second move, over the picture" pointer second_move
try_ending click "a click on the picture" click click
