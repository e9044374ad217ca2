# /? shows the About box in the middle of the screen, alone; Return ends the
# program.

. "$(dirname "$0")/lib.sh"

start_x
isolate

start_program '/?'
focus_window About
expect_centred "$WINDOW" 303 258
shoot about-box.png "$WINDOW"
[ -z "$(xdotool search --onlyvisible --name '^Options for Tavorine$')" ] || fail "the options dialog showed too"
press Return
expect_exit_zero "Return in the About box"
