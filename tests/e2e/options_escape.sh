# Esc ends the options dialog and stores nothing: a settings file stays as it
# was, and none is made where there was none.

. "$(dirname "$0")/lib.sh"

start_x
isolate
make_show "$WORK/shows" alpha '#ff0000' 3

step "no settings before"
start_program fresh /c
focus_window "$PATIENCE" 'Options for Tavorine'
xdotool key Escape
expect_exit fresh "$PATIENCE" "Esc in the options dialog"
[ ! -e "$SETTINGS" ] || fail "Esc made a settings file: $(cat "$SETTINGS")"

step "settings before"
printf '[Configuration]\nTVRdir=%s\nSSname=old\nTVRcombo=0\n' "$WORK/shows" >"$SETTINGS"
cp "$SETTINGS" "$WORK/before.ini"
start_program kept /c
focus_window "$PATIENCE" 'Options for Tavorine'
xdotool key Escape
expect_exit kept "$PATIENCE" "Esc in the options dialog"
cmp -s "$SETTINGS" "$WORK/before.ini" || fail "Esc changed the settings: $(cat "$SETTINGS")"
