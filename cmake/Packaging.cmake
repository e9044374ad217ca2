# The Debian package: cpack -G DEB in the build folder (scripts/package does
# it). The libraries the program links come in by dpkg-shlibdeps; Qt's SVG
# icon plugin, its Wayland platform plugin and the SoundFont are loaded at run
# time, so they are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavorine)
set(CPACK_PACKAGE_VENDOR "The Tavorine Project")
set(CPACK_PACKAGE_CONTACT "The Tavorine developers <tvr@example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.tavorine.example.org/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "screen saver that plays picture shows with music")
set(CPACK_PACKAGE_DESCRIPTION
  "Tavorine plays show packages as a screen saver: pictures enter and leave a\n"
  "black screen by slides, wipes and a shrinking mask while the show's MIDI\n"
  "tunes play through FluidSynth. Its own idle watcher, tavorine-idle,\n"
  "starts it when the desktop is idle, on GNOME, Plasma, Xfce, Cinnamon,\n"
  "sway and plain X, never while a film or a call inhibits the screen\n"
  "saver. xss-lock, xautolock and swayidle start it before the lock, and\n"
  "XScreenSaver and MATE's screen saver list it. It never delays the lock\n"
  "or the monitor's power saving.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
# Qt's WebP and TIFF readers, for tavorine-pack's photos and the show's pictures.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "timgm6mb-soundfont | fluid-soundfont-gm, qt6-wayland, fonts-liberation, qt6-image-formats-plugins")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xss-lock | xautolock | swayidle | xscreensaver | mate-screensaver")

# tavorine-idle's autostart entry is the one file in /etc, where only a
# build for /usr puts it (scripts/package makes one).
if(IS_ABSOLUTE ${TAVORINE_AUTOSTART_DIR})
  file(WRITE ${CMAKE_BINARY_DIR}/package-control/conffiles "${TAVORINE_AUTOSTART_DIR}/tavorine-idle.desktop\n")
  set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/package-control/conffiles)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
endif()

include(CPack)
