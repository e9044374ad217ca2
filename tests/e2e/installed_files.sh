# cmake --install lays out what a desktop and a distribution expect, and each
# file passes its format's own checker: the launcher and the MATE theme
# (desktop-file-validate), the AppStream file and the tree around it
# (appstreamcli), the XScreenSaver entry (xmllint), the manual pages (groff),
# tavorine-idle's autostart entry (desktop-file-validate) and systemd user
# unit (systemd-analyze, where there is one); the program is also reachable
# from the screen savers' folder.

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
    share/xscreensaver/config/tavorine.xml share/metainfo/org.example.tavorine.metainfo.xml \
    share/man/man1/tavorine.1.gz share/man/man1/tavorine-pack.1.gz share/man/man1/tavorine-idle.1.gz \
    bin/tavorine-idle etc/xdg/autostart/tavorine-idle.desktop lib/systemd/user/tavorine-idle.service \
    share/doc/tavorine/changelog.gz share/icons/hicolor/scalable/apps/tavorine.svg share/doc/tavorine/copyright \
    share/tavorine/shows/test/test.tvr share/tavorine/shows/test/test.1; do
    [ -s "$PREFIX/$file" ] || fail "$file is not installed"
done

for entry in share/applications/tavorine.desktop share/applications/screensavers/tavorine.desktop \
    etc/xdg/autostart/tavorine-idle.desktop; do
    desktop-file-validate "$PREFIX/$entry" >"$WORK/desktop.log" 2>&1 ||
        fail "$entry: $(cat "$WORK/desktop.log")"
    ! grep -v 'hint:' "$WORK/desktop.log" | grep -q . || fail "$entry: $(cat "$WORK/desktop.log")"
done
grep -qx 'Exec=tavorine /c' "$PREFIX/share/applications/tavorine.desktop" ||
    fail "the launcher does not open the options dialog"
grep -qx 'Exec=tavorine --root' "$PREFIX/share/applications/screensavers/tavorine.desktop" ||
    fail "the MATE theme does not run the show in the host's window"

appstreamcli validate --pedantic --no-net "$PREFIX/share/metainfo/org.example.tavorine.metainfo.xml" \
    >"$WORK/appstream.log" 2>&1 || fail "$(cat "$WORK/appstream.log")"
appstreamcli validate-tree --no-net "$PREFIX" >"$WORK/tree.log" 2>&1 || fail "$(cat "$WORK/tree.log")"

# MATE's screen saver runs a theme only from the screen savers' folders.
[ "$(readlink -f "$PREFIX/libexec/xscreensaver/tavorine")" = "$PREFIX/bin/tavorine" ] ||
    fail "libexec/xscreensaver/tavorine does not lead to the program"

xmllint --noout "$PREFIX/share/xscreensaver/config/tavorine.xml" || fail "the XScreenSaver entry is not well-formed"
grep -q '<command arg="--root"/>' "$PREFIX/share/xscreensaver/config/tavorine.xml" ||
    fail "the XScreenSaver entry does not run the show in the host's window"

for page in tavorine tavorine-pack tavorine-idle; do
    zcat "$PREFIX/share/man/man1/$page.1.gz" | groff -man -ww -z 2>"$WORK/man.log" && [ ! -s "$WORK/man.log" ] ||
        fail "the manual page of $page: $(cat "$WORK/man.log")"
done

# The watcher's entry and unit are off until the user turns them on, and
# start the installed watcher.
grep -qx 'Hidden=true' "$PREFIX/etc/xdg/autostart/tavorine-idle.desktop" || fail "the autostart entry is not off"
grep -qx 'Exec=tavorine-idle' "$PREFIX/etc/xdg/autostart/tavorine-idle.desktop" ||
    fail "the autostart entry does not start the watcher"
unit=$PREFIX/lib/systemd/user/tavorine-idle.service
grep -q '^ExecStart=/.*/bin/tavorine-idle$' "$unit" || fail "the user unit does not start the watcher: $(cat "$unit")"
if command -v systemd-analyze >/dev/null; then
    # The unit names the watcher where it will be installed; the check
    # looks for it there, so it gets a copy that names the one just
    # installed.
    sed "s|^ExecStart=.*|ExecStart=$PREFIX/bin/tavorine-idle|" "$unit" >"$WORK/tavorine-idle.service"
    mkdir -m 0700 "$WORK/runtime"
    XDG_RUNTIME_DIR=$WORK/runtime systemd-analyze verify --user --man=no "$WORK/tavorine-idle.service" \
        >"$WORK/unit.log" 2>&1 && [ ! -s "$WORK/unit.log" ] || fail "systemd-analyze: $(cat "$WORK/unit.log")"
fi
echo "-- installed and checked under $PREFIX"
