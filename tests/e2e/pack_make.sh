# tavorine-pack make on many photos: an interrupt or a full disk leaves
# nothing behind and the package made before untouched; check's exit codes.

. "$(dirname "$0")/lib.sh"

PACK=$(dirname "$TAVORINE")/tavorine-pack
[ -x "$PACK" ] || fail "no tavorine-pack beside $TAVORINE"

mkdir -p "$WORK/photos" "$WORK/few"
convert -size 2400x1800 xc:gray +noise Random -quality 92 "$WORK/photo.jpg"
# Links to one file: each is a photo of its own to the tool.
for n in $(seq 100); do
    ln "$WORK/photo.jpg" "$WORK/photos/IMG_$n.jpg"
done
cp "$WORK/photos/IMG_1.jpg" "$WORK/photos/IMG_2.jpg" "$WORK/photos/IMG_3.jpg" "$WORK/few/"
"$PACK" make --name show -o "$WORK/shows" "$WORK/few" >/dev/null || fail "the first make failed"
listing()
{
    (cd "$1" && find . -mindepth 1 -printf '%p %s %T@\n' | sort)
}
before=$(listing "$WORK/shows")

step "interrupted"
# On one processor the run is long enough to be caught in the middle.
one_cpu=()
command -v taskset >/dev/null && one_cpu=(taskset -c 0)
"${one_cpu[@]}" "$PACK" make --force --name show -o "$WORK/shows" "$WORK/photos" >"$WORK/make.out" 2>"$WORK/make.err" &
make_pid=$!
working()
{
    local staging
    staging=$(find "$WORK/shows" -maxdepth 1 -name '.show.making-*' | head -n1)
    [ -n "$staging" ] && [ "$(find "$staging" -name 'part-*' | wc -l)" -ge 5 ]
}
wait_until 20 working || fail "make never got under way: $(cat "$WORK/make.err")"
kill -INT "$make_pid"
wait "$make_pid"
status=$?
[ "$status" -eq 130 ] || fail "the interrupted make ended with $status: $(cat "$WORK/make.err")"
grep -q "interrupted; nothing was made" "$WORK/make.err" || fail "make said: $(cat "$WORK/make.err")"
[ "$(listing "$WORK/shows")" = "$before" ] || fail "the interrupted make left: $(listing "$WORK/shows")"

step "a full disk"
# A file-size limit fails the writes as a full disk does.
(ulimit -f 100 && exec "$PACK" make --name big -o "$WORK/full" "$WORK/few") >"$WORK/full.out" 2>"$WORK/full.err"
status=$?
[ "$status" -eq 1 ] || fail "make on a full disk ended with $status: $(cat "$WORK/full.err")"
grep -q "cannot write .*File too large" "$WORK/full.err" || fail "make said: $(cat "$WORK/full.err")"
# The package the user asked for, not the hidden folder it was built in.
grep -q "$WORK/full/big" "$WORK/full.err" && ! grep -q "\.big\.making-" "$WORK/full.err" ||
    fail "make on a full disk named: $(cat "$WORK/full.err")"
[ -z "$(ls -A "$WORK/full")" ] || fail "make on a full disk left: $(ls -A "$WORK/full")"

step "check's exit codes"
"$PACK" check "$WORK/shows/show" >"$WORK/check.out" || fail "check of a sound package: $(cat "$WORK/check.out")"
rm "$WORK/shows/show/show.2"
"$PACK" check "$WORK/shows/show" >"$WORK/check.out"
[ $? -eq 1 ] || fail "check of a broken package did not end with 1"
grep -qx "$WORK/shows/show/show.2: error: missing: the show stops counting pictures here, so show.3 is never shown" \
    "$WORK/check.out" || fail "check said: $(cat "$WORK/check.out")"
"$PACK" check --json "$WORK/shows/show" >"$WORK/check.json"
grep -q '"errors": 2,' "$WORK/check.json" && grep -q '"kind": "picture-gap",' "$WORK/check.json" ||
    fail "check --json said: $(cat "$WORK/check.json")"
"$PACK" check 2>/dev/null
[ $? -eq 2 ] || fail "check without a folder did not end with 2"
