# Switches that have nothing to show (preview, unknown ones, a blank command
# line) end at once without opening a window, even with a good package set up.

. "$(dirname "$0")/lib.sh"

start_x
isolate
make_package "$WORK/shows" t
write_settings "$WORK/shows" t 4

ended_without_window()
{
    [ -z "$(tavorine_windows)" ] || fail "$1 opened a window titled Tavorine"
    not_running "$1"
}

check()
{
    local name=$1 started
    shift
    started=$(now_ms)
    start_program "$name" "$@"
    wait_until "$PATIENCE" ended_without_window "$name" || fail "$name still runs after $PATIENCE s"
    wait_exit "$name" 0
    [ "$EXIT_CODE" -eq 0 ] || fail "$name ended with exit code $EXIT_CODE"
    step "tavorine$(printf " [%s]" "$@") ended in $(($(now_ms) - started)) ms, exit code 0"
}

check preview /p
check preview-of-window /p 1234
check unknown /x
check dash -s
check blanks "  "
