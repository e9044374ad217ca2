# cmake --install lays out what a desktop and a distribution expect, and each
# file passes its format's own checker: the launcher and the MATE theme
# (desktop-file-validate), the AppStream file and the tree around it
# (appstreamcli), the XScreenSaver entry (xmllint), the manual page (groff);
# the program is also reachable from the screen savers' folder.

set -u
BUILD=${1:?usage: $0 path/to/build-folder}
for tool in desktop-file-validate appstreamcli xmllint groff; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed" >&2; exit 77; }
done
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tavorine-install.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
fail()
{
    echo "FAIL: $*" >&2
    exit 1
}

PREFIX=$WORK/usr
cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" || fail "cmake --install failed: $(cat "$WORK/install.log")"

for file in bin/tavorine share/applications/tavorine.desktop share/applications/screensavers/tavorine.desktop \
    share/xscreensaver/config/tavorine.xml share/metainfo/org.example.tavorine.Tavorine.metainfo.xml \
    share/man/man1/tavorine.1 share/icons/hicolor/scalable/apps/tavorine.svg share/doc/tavorine/copyright \
    share/tavorine/shows/test/test.tvr share/tavorine/shows/test/test.1; do
    [ -s "$PREFIX/$file" ] || fail "$file is not installed"
done

for entry in applications/tavorine.desktop applications/screensavers/tavorine.desktop; do
    desktop-file-validate "$PREFIX/share/$entry" >"$WORK/desktop.log" 2>&1 ||
        fail "$entry: $(cat "$WORK/desktop.log")"
    ! grep -v 'hint:' "$WORK/desktop.log" | grep -q . || fail "$entry: $(cat "$WORK/desktop.log")"
done
grep -qx 'Exec=tavorine /c' "$PREFIX/share/applications/tavorine.desktop" ||
    fail "the launcher does not open the options dialog"
grep -qx 'Exec=tavorine --root' "$PREFIX/share/applications/screensavers/tavorine.desktop" ||
    fail "the MATE theme does not run the show in the host's window"

appstreamcli validate --no-net "$PREFIX/share/metainfo/org.example.tavorine.Tavorine.metainfo.xml" \
    >"$WORK/appstream.log" 2>&1 || fail "$(cat "$WORK/appstream.log")"
appstreamcli validate-tree --no-net "$PREFIX" >"$WORK/tree.log" 2>&1 || fail "$(cat "$WORK/tree.log")"

# MATE's screen saver runs a theme only from the screen savers' folders.
[ "$(readlink -f "$PREFIX/libexec/xscreensaver/tavorine")" = "$PREFIX/bin/tavorine" ] ||
    fail "libexec/xscreensaver/tavorine does not lead to the program"

xmllint --noout "$PREFIX/share/xscreensaver/config/tavorine.xml" || fail "the XScreenSaver entry is not well-formed"
grep -q '<command arg="--root"/>' "$PREFIX/share/xscreensaver/config/tavorine.xml" ||
    fail "the XScreenSaver entry does not run the show in the host's window"

groff -man -ww -z "$PREFIX/share/man/man1/tavorine.1" 2>"$WORK/man.log" && [ ! -s "$WORK/man.log" ] ||
    fail "the manual page: $(cat "$WORK/man.log")"
echo "-- installed and checked under $PREFIX"
