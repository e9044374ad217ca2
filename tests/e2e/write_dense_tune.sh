#!/usr/bin/env bash
# write_dense_tune.sh FILE: a valid MIDI file of one track holding 2^20
# note-ons, all at tick 0, which keeps a synthesizer busy for minutes.
set -euo pipefail
notes="$1.notes"
printf '\000\220\074\144' >"$notes"
for _ in $(seq 20); do
  cat "$notes" "$notes" >"$notes.twice"
  mv "$notes.twice" "$notes"
done
{
  printf 'MThd\000\000\000\006\000\000\000\001\001\340MTrk\000\100\000\004'
  cat "$notes"
  printf '\000\377\057\000'
} >"$1"
rm "$notes"
