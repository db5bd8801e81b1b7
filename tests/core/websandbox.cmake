# The web engine's sandbox switch: a web view that loads a page, on a display, with nothing in
# the environment about the sandbox, so that run as root the process lives only through the
# switch.
rovana_add_test(tst_webenginesandbox SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_webenginesandbox.cpp
    LIBS rovana_scripting XVFB)
set_tests_properties(tst_webenginesandbox PROPERTIES
    ENVIRONMENT "QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu"
    ENVIRONMENT_MODIFICATION "QTWEBENGINE_DISABLE_SANDBOX=unset:")
# The environment above replaces the one the helper set; the function limit goes back in.
rovana_test_timeout(tst_webenginesandbox 300)
