# At two device pixels to a logical one (QT_SCALE_FACTOR=2), pictures are
# drawn one picture pixel to one screen pixel: an 800x600 picture shows as
# those very 800x600 pixels, and a 1600x1000 one, which fits the screen's
# 1920x1080 pixels, is not scaled either.

. "$(dirname "$0")/lib.sh"

start_x
isolate

# shows_exactly PICTURE: the screen holds the picture pixel for pixel.
shows_exactly()
{
    screenshot "$WORK/dense.png"
    box=$(picture_box "$WORK/dense.png")
    set -- "$1" $box
    [ "$2x$3" = "$(identify -format '%wx%h' "$1")" ] || return 1
    convert "$WORK/dense.png" -crop "$2x$3+$4+$5" +repage "$WORK/shown.png"
    [ "$(compare -metric AE "$WORK/shown.png" "$1" null: 2>&1)" = 0 ]
}

for size in 800x600 1600x1000; do
    mkdir -p "$WORK/shows/d$size"
    # Alternating pixels, which any scaling blurs or doubles.
    convert -size "$size" pattern:gray50 -fill '#ff0000' -draw 'rectangle 0,0 99,99' "png:$WORK/shows/d$size/d$size.1"
    write_settings "$WORK/shows" "d$size" ""
    step "a $size picture"
    QT_SCALE_FACTOR=2 start_program "d$size" /s
    expect_event "d$size" "the picture read" picture
    [ "${EVENT% *}" = "$size ${SCREEN_W}x$SCREEN_H" ] || fail "the $size picture was read as $EVENT"
    while_still "d$size" shows_exactly "$WORK/shows/d$size/d$size.1" ||
        fail "the $size picture never showed pixel for pixel; last seen a box of '$box': see $WORK/dense.png"
    step "the $size picture shows pixel for pixel"
    signal_program "d$size" TERM || fail "the show is not running"
    expect_exit "d$size" "$PATIENCE" "SIGTERM"
done
