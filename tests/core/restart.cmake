# The restart after a language or model change, run for real in child processes on a display:
# the new instance gets nothing of the old one, whose web engine helpers end with it.
rovana_add_test(tst_restart SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_restart.cpp
    LIBS rovana_app rovana_joystickapi XVFB TIMEOUT 400)
target_compile_definitions(tst_restart PRIVATE
    ROVANA_BUILD_VENDOR_DIR="${ROVANA_APP_DIR}/res/vendor")
add_dependencies(tst_restart rovana_app_files)
