# A picture of one bit a pixel that must be scaled to fit, a solid green
# PNG of the screen's size and a BMP larger than it, shows solid green on
# both drawing paths: drawn by the X server (one device pixel to a logical
# one) and painted by Qt (QT_SCALE_FACTOR 1.5 and 2).

. "$(dirname "$0")/lib.sh"

MAKE_PICTURE=${3:?usage: $0 tavorine e2e_host_window make_hostile_picture}

start_x
isolate

# solid_green NAME WIDTH HEIGHT: a screenshot shows the picture standing,
# WIDTHxHEIGHT and every pixel of it green.
solid_green()
{
    local width height left top
    screenshot "$WORK/$1.png"
    read -r width height left top <<<"$(picture_box "$WORK/$1.png")"
    [ "$width" = "$2" ] && [ "$height" = "$3" ] &&
        [ "$(convert "$WORK/$1.png" -crop "${width}x$height+$left+$top" +repage -fuzz 2% -fill black -opaque '#00ff00' \
            -format '%[fx:maxima]' info:)" = 0 ]
}

for format in png bmp; do
    size=1920x1080
    [ "$format" = bmp ] && size=2400x1350
    folder="$WORK/shows/m$format"
    mkdir -p "$folder"
    "$MAKE_PICTURE" one-bit "$folder/m$format.1" "$size" '#00ff00' "$format" || fail "could not make the $format picture"
    write_settings "$WORK/shows" "m$format" ""
    for scale in 1 1.5 2; do
        name="$format-at-$scale"
        step "a $size one-bit $format at a scale of $scale"
        QT_SCALE_FACTOR=$scale start_program "$name" /s
        wait_until 30 solid_green "$name" 1916 1078 ||
            fail "the picture never stood solid green at 1916x1078: last seen '$(picture_box "$WORK/$name.png")', see $WORK/$name.png"
        signal_program "$name" TERM || fail "the show is not running"
        expect_exit "$name" 2 "SIGTERM"
    done
done
