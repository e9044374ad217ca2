# tavorine-pack makes a package the show runs, and try runs the show on it
# full screen with settings of its own: the user's settings, which name
# another show, are neither read nor changed, and nothing is left behind.

. "$(dirname "$0")/lib.sh"

PACK=$(dirname "$TAVORINE")/tavorine-pack
[ -x "$PACK" ] || fail "no tavorine-pack beside $TAVORINE"

start_x
isolate
make_show "$WORK/shows" other '#ff0000' 5
write_settings "$WORK/shows" other 5
snapshot()
{
    (cd "$XDG_CONFIG_HOME" && find . -mindepth 1 -printf '%p %s %T@\n' | sort && sha256sum Tavorine/Tavorine.ini)
}
before=$(snapshot)

step "a package made from photos"
mkdir -p "$WORK/photos"
for n in 1 2 3; do
    convert -size 1600x1200 xc:'#00ff00' -quality 95 "$WORK/photos/IMG_$n.jpg"
done
cp "$(dirname "$TAVORINE")/../share/tavorine/shows/test/test1.mid" "$WORK/photos/tune.mid"
"$PACK" make --name trial --speed 4 -o "$WORK/made" "$WORK/photos" >"$WORK/make.out" 2>&1 ||
    fail "make failed: $(cat "$WORK/make.out")"
"$PACK" check "$WORK/made/trial" >"$WORK/check.out" 2>&1 || fail "check found errors: $(cat "$WORK/check.out")"
[ "$(cat "$WORK/check.out")" = "$WORK/made/trial: no problems found" ] || fail "check found: $(cat "$WORK/check.out")"

mkdir "$WORK/tmp"
export TMPDIR="$WORK/tmp"
# Music off in one run; in the other it goes to a file, there being no sound
# output here.
export TAVORINE_AUDIO_FILE="$WORK/music.wav"
for ending in pointer SIGTERM; do
    step "try, ended by the $ending"
    music=()
    sound=1
    [ "$ending" = pointer ] && music=(--no-music) && sound=0
    TAVORINE=$PACK start_program "try-$ending" try "${music[@]}" "$WORK/made/trial"
    wait_window 5 || fail "no window titled Tavorine within 5 s"
    wait_until 5 eval 'screenshot "$WORK/try.png"; colour=$(shown_colour "$WORK/try.png")' ||
        fail "no picture showed within 5 s"
    [ "$colour" = '#00ff00' ] || fail "the show shows $colour, not the package tried"
    message_box && fail "the show put up a message box"
    settings=$(find "$WORK/tmp" -name Tavorine.ini)
    [ -n "$settings" ] || fail "the show's own settings are not under TMPDIR"
    grep -qx "TVRdir=$WORK/made" "$settings" && grep -qx SSname=trial "$settings" && grep -qx SSspeed=4 "$settings" &&
        grep -qx "TVRsound=$sound" "$settings" ||
        fail "the show's settings are: $(cat "$settings")"
    if [ "$ending" = pointer ]; then
        wait_until 5 corner_is_black || fail "the top-left corner never became black"
        xdotool mousemove 5 5
        wait_until 5 corner_is_black || fail "the top-left corner never became black"
        xdotool mousemove 40 40
    else
        signal_program "try-$ending" TERM || fail "try is not running"
    fi
    expect_exit "try-$ending" 3 "the $ending"
    [ -z "$(tavorine_windows)" ] || fail "a show window is left after try ended"
    [ -z "$(ls -A "$WORK/tmp")" ] || fail "try left $(ls -A "$WORK/tmp") behind"
done

[ "$(snapshot)" = "$before" ] || fail "the user's settings changed: $(snapshot)"
