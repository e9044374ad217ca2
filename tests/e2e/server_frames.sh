# The show window's frames on a real X server, which draws them itself: the
# widget tests of that run on an X server of their own.

. "$(dirname "$0")/lib.sh"

TESTS=${3:?usage: $0 tavorine e2e_host_window desktop_x_tests}
start_x
isolate
QT_XCB_NO_MITSHM=1 "$TESTS" || fail "the frames the X server drew differ from a full repaint"
