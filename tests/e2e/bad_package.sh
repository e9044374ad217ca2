# Broken pictures are passed over and a missing show folder gets a notice;
# neither hangs the show nor keeps the pointer from ending it.

. "$(dirname "$0")/lib.sh"

start_x
isolate

end_by_pointer()
{
    wait_until "$PATIENCE" corner_is_black || fail "the top-left corner never became black"
    xdotool mousemove 5 5
    expect_reaction "$1" "the first pointer move" running pointer "5,5 "
    wait_until "$PATIENCE" corner_is_black || fail "the top-left corner never became black"
    xdotool mousemove 40 40
    expect_reaction "$1" "the second pointer move" stopping pointer "40,40 "
    expect_exit "$1" "$PATIENCE" "the second pointer move"
}

# A single short line of grey text, centred on the screen.
notice_shows()
{
    local width height left top
    screenshot "$WORK/missing.png"
    read -r width height left top <<<"$(picture_box "$WORK/missing.png")"
    [ $((2 * left + width - SCREEN_W)) -le 20 ] && [ $((SCREEN_W - 2 * left - width)) -le 20 ] &&
        [ $((2 * top + height - SCREEN_H)) -le 20 ] && [ $((SCREEN_H - 2 * top - height)) -le 20 ] &&
        [ "$width" -gt 200 ] && [ "$height" -lt 40 ] &&
        [ "$(colour_count "$WORK/missing.png" '#808080')" -gt 100 ]
}

step "package with broken pictures"
folder="$WORK/shows/bad"
mkdir -p "$folder/bad.3"
: >"$folder/bad.1"
echo "not a picture" >"$folder/bad.2"
red_pictures "$folder/bad.4" "$folder/bad.5"
write_settings "$WORK/shows" bad 4

start_program broken /s
wait_window "$PATIENCE" || fail "no window titled Tavorine within $PATIENCE s"
# Each cycle that draws a broken picture sits out its pause, about a second.
expect_event broken "a good picture read" picture '[0-9x ]+ .*/bad\.[45]$'
wait_until "$PATIENCE" shows_colour broken '#ff0000' || fail "neither good picture showed within $PATIENCE s"
all_reported() { grep -q 'bad\.1' "$1" && grep -q 'bad\.2' "$1" && grep -q 'bad\.3' "$1"; }
# Five pictures drawn at random: all three broken ones are drawn sooner or later.
wait_until 60 all_reported "$WORK/broken.err" || fail "not every broken picture was reported on stderr: $(cat "$WORK/broken.err")"
end_by_pointer broken

step "missing show folder"
write_settings "$WORK/shows" nosuchshow 4
start_program missing /s
wait_window "$PATIENCE" || fail "no window titled Tavorine within $PATIENCE s"
wait_until "$PATIENCE" notice_shows || fail "no line of grey text in the centre of the screen within $PATIENCE s"
end_by_pointer missing
