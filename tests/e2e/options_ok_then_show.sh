# /c opens the options dialog in the middle of the screen; Return stores the
# folder, the show, its speed code, the music switch and the list position
# and ends the program; the next /s shows the chosen show.

. "$(dirname "$0")/lib.sh"

start_x
isolate
make_show "$WORK/shows" alpha '#ff0000' 3
make_show "$WORK/shows" beta '#00ff00' 5
printf '[Configuration]\nTVRdir=%s\nTVRcombo=1\nTVRsound=0\n' "$WORK/shows" >"$SETTINGS"

step "options dialog"
start_program options /c
focus_window "$PATIENCE" 'Options for Tavorine'
expect_centred "$WINDOW" 396 211
screenshot "$WORK/options-dialog.png" "$WINDOW"
# Mostly the dialog's own light background, with darker text on it.
[ "$(convert "$WORK/options-dialog.png" -colorspace Gray -format '%[fx:mean >= 0.7]' info:)" = 1 ] ||
    fail "the dialog does not look drawn; see $WORK/options-dialog.png"
xdotool key Return
expect_exit options "$PATIENCE" "Return in the options dialog"

[ "$(setting TVRdir)" = "$WORK/shows" ] || fail "TVRdir is '$(setting TVRdir)'"
[ "$(setting SSname)" = beta ] || fail "SSname is '$(setting SSname)', not the show at position 1"
[ "$(setting SSspeed)" = 5 ] || fail "SSspeed is '$(setting SSspeed)', not beta's speed code"
[ "$(setting TVRsound)" = 0 ] || fail "TVRsound is '$(setting TVRsound)'"
[ "$(setting TVRcombo)" = 1 ] || fail "TVRcombo is '$(setting TVRcombo)'"
step "settings stored: $(tr '\n' ' ' <"$SETTINGS")"

step "show"
start_program show /s
# The pictures slide in: look until one is in.
wait_until "$PATIENCE" eval 'screenshot "$WORK/show.png"
    [ "$(colour_count "$WORK/show.png" "#00ff00")" -ge $((SCREEN_W * SCREEN_H * 2 / 100)) ]' ||
    fail "no picture of the chosen show within $PATIENCE s; see $WORK/show.png"
[ "$(colour_count "$WORK/show.png" '#000000')" -ge $((SCREEN_W * SCREEN_H * 85 / 100)) ] ||
    fail "the show's background is not black; see $WORK/show.png"
[ "$(colour_count "$WORK/show.png" '#ff0000')" -eq 0 ] ||
    fail "a picture of the other show is on screen; see $WORK/show.png"
signal_program show TERM || fail "show is not running"
expect_exit show "$PATIENCE" "SIGTERM during the show"
