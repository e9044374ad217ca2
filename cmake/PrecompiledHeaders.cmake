# Parsing Qt's and GoogleTest's headers is most of what compiling a file of
# ours costs; a target that uses them parses them once.
set(TAVORINE_GUI_HEADERS <QImage> <QString>)
set(TAVORINE_QT_HEADERS ${TAVORINE_GUI_HEADERS} <QWidget>)
set(TAVORINE_TEST_HEADERS <gtest/gtest.h> <map> <string> <vector>)

# tavorine_qt_headers(<target> [GUI]): GUI for a target without widgets.
function(tavorine_qt_headers target)
  if(ARGN STREQUAL "GUI")
    target_precompile_headers(${target} PRIVATE ${TAVORINE_GUI_HEADERS})
  else()
    target_precompile_headers(${target} PRIVATE ${TAVORINE_QT_HEADERS})
  endif()
endfunction()

function(tavorine_test_headers target)
  target_precompile_headers(${target} PRIVATE ${TAVORINE_TEST_HEADERS} ${ARGN})
endfunction()
