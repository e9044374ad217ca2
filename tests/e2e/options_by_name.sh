# Among 200 shows, the one picked far down the list is stored by its name;
# the dialog opened again selects it by that name, so OK stores it again.

. "$(dirname "$0")/lib.sh"

start_x
isolate
for number in $(seq -w 1 200); do
    mkdir -p "$WORK/shows/show$number"
done
make_show "$WORK/shows" show150 '#00ff00' 4
printf '[Configuration]\nTVRdir=%s\n' "$WORK/shows" >"$SETTINGS"

step "pick the 150th show"
start_program first /c
focus_window 10 'Options for Tavorine'
# The list has the keyboard: each Down picks the next show.
xdotool key --delay 20 --repeat 149 Down
xdotool key Return
expect_exit first 20 "Return in the options dialog"
[ "$(setting SSname)" = show150 ] || fail "SSname is '$(setting SSname)', not show150"
[ "$(setting TVRcombo)" = 149 ] || fail "TVRcombo is '$(setting TVRcombo)'"
[ "$(setting SSspeed)" = 4 ] || fail "SSspeed is '$(setting SSspeed)', not show150's speed code"

step "open again, OK"
start_program again /c
focus_window 10 'Options for Tavorine'
xdotool key Return
expect_exit again 5 "Return in the options dialog"
[ "$(setting SSname)" = show150 ] || fail "reopened, OK stored SSname '$(setting SSname)', not show150"
[ "$(setting TVRdir)" = "$WORK/shows" ] || fail "TVRdir is '$(setting TVRdir)'"
step "settings stored: $(tr '\n' ' ' <"$SETTINGS")"
