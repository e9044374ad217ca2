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
start_program /c
focus_window 'Options for Tavorine'
expect_centred "$WINDOW" 396 211
shoot options-dialog.png "$WINDOW"
# Mostly the dialog's own light background, with darker text on it.
at_least "$(convert "$SHOTS/options-dialog.png" -colorspace Gray -format '%[fx:mean]' info:)" 0.7 ||
    fail "the dialog does not look drawn; see $SHOTS/options-dialog.png"
press Return
expect_exit_zero "Return in the options dialog"

[ "$(setting TVRdir)" = "$WORK/shows" ] || fail "TVRdir is '$(setting TVRdir)'"
[ "$(setting SSname)" = beta ] || fail "SSname is '$(setting SSname)', not the show at position 1"
[ "$(setting SSspeed)" = 5 ] || fail "SSspeed is '$(setting SSspeed)', not beta's speed code"
[ "$(setting TVRsound)" = 0 ] || fail "TVRsound is '$(setting TVRsound)'"
[ "$(setting TVRcombo)" = 1 ] || fail "TVRcombo is '$(setting TVRcombo)'"
step "settings stored: $(tr '\n' ' ' <"$SETTINGS")"

step "show"
start_program /s
# The pictures slide in: look until one is in, with no pause between looks.
deadline=$((SECONDS + 10))
until shoot show.png && at_least "$(share show.png '#00ff00')" 0.02; do
    [ "$SECONDS" -lt "$deadline" ] || fail "no picture of the chosen show within 10 s; see $SHOTS/show.png"
done
at_least "$(share show.png '#000000')" 0.85 || fail "the show's background is not black; see $SHOTS/show.png"
[ "$(share show.png '#ff0000')" = 0 ] || fail "a picture of the other show is on screen; see $SHOTS/show.png"
kill -TERM "$PROGRAM_PID"
expect_exit_zero "SIGTERM during the show"
