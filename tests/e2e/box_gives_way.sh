# With music on and no tune to play, the sound error box comes back at
# every cycle, at the fastest speed within a frame of being closed. The
# pointer still ends the show: moved over the show window, not the box.

. "$(dirname "$0")/lib.sh"

start_x
isolate
folder="$WORK/shows/n"
mkdir -p "$folder"
for n in 1 2 3; do
    echo "not a picture" >"$folder/n.$n"
done
write_settings "$WORK/shows" n 5
set_sound 1

start_program boxed /s
wait_until "$PATIENCE" message_box || fail "no sound error box within $PATIENCE s"
show_window || fail "no show window under the box"
expect_event boxed "the sound error box" box up
expect_running boxed 0.5 "the box came up"
xdotool mousemove 10 10
expect_reaction boxed "the first pointer move" running pointer "10,10 "
xdotool mousemove 60 40
expect_reaction boxed "the second pointer move" stopping pointer "60,40 "
expect_exit boxed "$PATIENCE" "two pointer moves over the show window while the box was up"
