# At twice the pixel size, hovering over a title of one long word brings up
# a tooltip wrapped to fit the screen.

. "$(dirname "$0")/lib.sh"

start_x
isolate
export QT_SCALE_FACTOR=2
title=$(printf 'Supercalifragilistic%.0s' $(seq 15))
make_show "$WORK/shows" long '#00ff00' 3
printf '%s\r\nAn author\r\n' "$title" >"$WORK/shows/long/long.tvr"
printf '[Configuration]\nTVRdir=%s\nSSname=long\n' "$WORK/shows" >"$SETTINGS"

# tooltip_window: sets TIP to the tooltip on screen, a window of its own
# that is not the dialog.
tooltip_window()
{
    local window
    for window in $(viewable_windows); do
        [ "$((window))" = "$((WINDOW))" ] && continue
        override_redirect "$window" || continue
        TIP=$window
        return 0
    done
    return 1
}

# hover X Y: the pointer comes to rest at X, Y of the dialog, in its pixels.
hover()
{
    read -r _ _ left top <<<"$(window_box "$WINDOW")"
    xdotool mousemove $((left + $1 - 2)) $((top + $2 - 2)) sleep 0.1 mousemove $((left + $1)) $((top + $2))
}

start_program dialog /c
focus_window 10 'Options for Tavorine'
step "the title's tooltip"
hover 60 50
wait_until 10 tooltip_window || fail "no tooltip over the title"
screenshot "$WORK/title-tooltip.png"
read -r width height left _ <<<"$(window_box "$TIP")"
step "tooltip ${width}x${height} at x $left"
[ "$width" -le "$SCREEN_W" ] && [ "$left" -ge 0 ] && [ $((left + width)) -le "$SCREEN_W" ] ||
    fail "the tooltip, ${width} wide at x $left, runs off the screen; see $WORK/title-tooltip.png"
[ "$height" -gt 60 ] || fail "the tooltip, $height high, is not wrapped; see $WORK/title-tooltip.png"
signal_program dialog TERM
expect_exit dialog 5 "SIGTERM"
