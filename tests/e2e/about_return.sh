# /? shows the About box in the middle of the screen, alone; Return ends the
# program.

. "$(dirname "$0")/lib.sh"

start_x
isolate

start_program about '/?'
focus_window "$PATIENCE" About
expect_centred "$WINDOW" 303 258
# Kept with the other files when the test fails.
screenshot "$WORK/about-box.png" "$WINDOW"
[ -z "$(titled_windows 'Options for Tavorine')" ] || fail "the options dialog showed too"
xdotool key Return
expect_exit about "$PATIENCE" "Return in the About box"
