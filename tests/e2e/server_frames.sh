# The show window's frames on a real X server, which draws them itself: the
# widget tests of that run on an X server of their own; then the screen's
# size at a fractional scale, where Qt's rounded logical size would pass the
# screen's edge.

. "$(dirname "$0")/lib.sh"

TESTS=${3:?usage: $0 tavorine e2e_host_window desktop_x_tests}
start_x
isolate
QT_XCB_NO_MITSHM=1 "$TESTS" || fail "the frames the X server drew differ from a full repaint"

stop_x
SCREEN_W=1366
SCREEN_H=768
start_x
QT_SCALE_FACTOR=1.5 QT_XCB_NO_MITSHM=1 "$TESTS" --gtest_filter='*theScreenIsTheXScreensOwnPixels*' ||
    fail "at 1.5 on 1366x768 the show takes the screen for another size"
