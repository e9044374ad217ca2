# The opening the benchmark scripts share. Source it after setting BENCH to
# the script's name, which its messages start with.

# need_tools TOOL...: each tool is on PATH, or the script ends naming it.
need_tools() {
  local tool
  for tool; do
    command -v "$tool" >/dev/null || { echo "$BENCH: $tool is missing; scripts/setup --test installs it" >&2; exit 2; }
  done
}

# need_programs PROGRAM...: each is a file that can be run, or the script
# ends naming it.
need_programs() {
  local program
  for program; do
    [ -x "$program" ] || { echo "$BENCH: no program at $program" >&2; exit 2; }
  done
}

# make_work: a fresh folder in $work, removed at exit after every process
# in $pids is killed.
make_work() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/$BENCH.XXXXXX")
  pids=()
  trap end_work EXIT
}

end_work() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}

# start_xvfb: an X server of the run's own, 1920x1080, that DISPLAY names.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "$BENCH: Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$work/display")"
}
