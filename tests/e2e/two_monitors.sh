# On two monitors (two RandR monitors of one X screen) the show covers both
# in black, its pictures on the primary one, the left; a move over the other
# monitor ends it. Monitors taken away and added during a show leave no
# desktop showing and the show running.

. "$(dirname "$0")/lib.sh"

for tool in xrandr xsetroot; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed" >&2; exit 77; }
done

SCREEN_W=2560
SCREEN_H=800
start_x
xrandr --setmonitor L 1280/339x800/212+0+0 screen >/dev/null || fail "no monitor L"
xrandr --setmonitor R 1280/339x800/212+1280+0 none >/dev/null || fail "no monitor R"
# A grey desktop, so that a cover that is missing shows.
xsetroot -solid '#808080'
isolate
make_package "$WORK/shows" t
write_settings "$WORK/shows" t 4

# half FILE left|right: that monitor's part of a screenshot.
half()
{
    local left=0
    [ "$2" = right ] && left=1280
    convert "$1" -crop "1280x800+$left+0" +repage "$WORK/$2.png"
    echo "$WORK/$2.png"
}

all_black()
{
    [ "$(colour_count "$1" '#000000')" -eq $((1280 * 800)) ]
}

# The pictures on the left, the right all black, no grey anywhere.
show_on_left()
{
    screenshot "$WORK/both.png"
    shown_colour "$(half "$WORK/both.png" left)" >/dev/null && all_black "$(half "$WORK/both.png" right)"
}

no_desktop()
{
    screenshot "$WORK/both.png"
    [ "$(colour_count "$WORK/both.png" '#808080')" -eq 0 ] && shown_colour "$WORK/both.png" >/dev/null
}

step "both monitors black, the pictures on the primary one"
start_program show /s
wait_until "$PATIENCE" show_on_left || fail "the show was not on the left with the right all black: see $WORK/both.png"
expect_running show 0.3 "the start"
xdotool mousemove 1500 300
expect_reaction show "the first pointer move, over the right monitor" running pointer "1500,300 "
xdotool mousemove 1600 400
expect_reaction show "the second pointer move, over the right monitor" stopping pointer "1600,400 "
expect_exit show "$PATIENCE" "the second pointer move, over the right monitor"

step "monitors taken away and added during a show"
xdotool mousemove 640 400
start_program plug /s
wait_until "$PATIENCE" show_on_left || fail "the show was not on the left with the right all black"
xrandr --delmonitor R >/dev/null
expect_running plug 1 "the right monitor was taken away"
xrandr --setmonitor R2 1280/339x800/212+1280+0 none >/dev/null
wait_until "$PATIENCE" show_on_left || fail "a monitor added on the right was not covered: see $WORK/both.png"
step "a monitor added on the right is covered"
# Without L, xrandr's own monitor for the whole screen takes the primary's place.
xrandr --delmonitor L >/dev/null
expect_running plug 1 "the primary monitor was taken away"
wait_until "$PATIENCE" no_desktop || fail "the desktop shows after the primary monitor went: see $WORK/both.png"
step "the primary monitor taken away leaves no desktop showing"
signal_program plug TERM || fail "the show is not running"
expect_exit plug "$PATIENCE" "SIGTERM"
