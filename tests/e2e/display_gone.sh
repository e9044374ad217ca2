# A display that is named but cannot be opened (the X server gone, a Wayland
# socket left behind) ends every mode with one line on standard error and
# status 1, not Qt's abort.

. "$(dirname "$0")/lib.sh"

isolate
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE XSCREENSAVER_WINDOW

# An X display number nobody serves.
gone=6000
while [ -e "/tmp/.X11-unix/X$gone" ] || [ -e "/tmp/.X$gone-lock" ]; do
    gone=$((gone + 1))
done

# run_without NAME ARGUMENT...: the run must end with status 1 and a single
# line on standard error naming the display; $WORK/NAME.err holds it.
run_without()
{
    local name=$1 status
    shift
    timeout "$PATIENCE" "$TAVORINE" "$@" >"$WORK/$name.out" 2>"$WORK/$name.err"
    status=$?
    [ "$status" -eq 1 ] || fail "tavorine $* ended with $status, not 1: $(cat "$WORK/$name.err")"
    [ "$(wc -l <"$WORK/$name.err")" -eq 1 ] && grep -q "^tavorine: cannot open the display.*$DISPLAY_NAMED" "$WORK/$name.err" ||
        fail "tavorine $* said: $(cat "$WORK/$name.err")"
    [ ! -s "$WORK/$name.out" ] || fail "tavorine $* wrote to standard output: $(cat "$WORK/$name.out")"
}

step "DISPLAY=:$gone, where no X server answers"
export DISPLAY=":$gone"
DISPLAY_NAMED="DISPLAY=:$gone"
modes=(/s /c '/?' /a /p /x --root '--window-id 0x400001')
for mode in "${modes[@]}"; do
    # shellcheck disable=SC2086
    run_without "x${mode//\//}" $mode
done
run_without x-bare
step "every mode ended with one line and status 1: $(cat "$WORK/xs.err")"
unset DISPLAY

if [ -e "$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null)/platforms/libqwayland-generic.so" ]; then
    export XDG_RUNTIME_DIR="$WORK/runtime"
    : >"$XDG_RUNTIME_DIR/wayland-gone"
    step "WAYLAND_DISPLAY naming a socket left behind"
    DISPLAY_NAMED="WAYLAND_DISPLAY=wayland-gone"
    for mode in /s /c '/?'; do
        WAYLAND_DISPLAY=wayland-gone QT_QPA_PLATFORM=wayland run_without "wayland${mode//\//}" "$mode"
        WAYLAND_DISPLAY=wayland-gone XDG_SESSION_TYPE=wayland run_without "session${mode//\//}" "$mode"
    done
    step "and on Wayland: $(cat "$WORK/sessions.err")"
fi
