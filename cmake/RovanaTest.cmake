# rovana_add_test(<name> SOURCES <files...> [LIBS <targets...>] [XVFB] [TIMEOUT <s>] [ARGS <args...>])
# Registers one QtTest executable with CTest. Widget tests run offscreen; web engine tests
# need a real display and run under Xvfb, and must leave their temporary folder empty.
# TIMEOUT (default 300 s) only catches a hang: it is at least five times what the test takes on a
# loaded two-core machine (ctest -j2 pinned to two cores beside three busy loops), and 600 s or
# more for a test that takes over a minute there.
function(rovana_add_test name)
    cmake_parse_arguments(T "XVFB" "TIMEOUT" "SOURCES;LIBS;ARGS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    # A ThreadSanitizer build (tools/tsan.sh) lets the sanitizer see Qt's locks.
    if(ROVANA_TSAN)
        target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/tsanqt.cpp)
        target_link_libraries(${name} PRIVATE ${CMAKE_DL_LIBS})
    endif()
    # Every test carries the compiled-in resources (style sheet, images, catalogues).
    target_link_libraries(${name} PRIVATE rovana_testsupport Qt5::Test rovana_resources ${T_LIBS})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    if(T_XVFB)
        rovana_xvfb_command(command ${name})
        add_test(NAME ${name} COMMAND ${command} $<TARGET_FILE:${name}> ${T_ARGS})
        # A web engine test starts a browser's worth of processes and threads: one at a time, so
        # that two of them on a two-core machine do not starve each other's page loads. Other
        # tests still run beside it under ctest -j.
        set_tests_properties(${name} PROPERTIES ENVIRONMENT
            "QTWEBENGINE_DISABLE_SANDBOX=1;QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu"
            RESOURCE_LOCK rovana_webengine)
    else()
        add_test(NAME ${name} COMMAND ${name} ${T_ARGS})
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    endif()
    rovana_test_timeout(${name} ${T_TIMEOUT})
endfunction()

# rovana_xvfb_command(<variable> <test>)
# The start of a web engine test's command: on a display of its own, with a temporary folder of
# its own that the test must leave empty (tests/support/owntmpdir.sh), made below the build
# folder so that a run ended by its time limit leaves nothing in the system's.
function(rovana_xvfb_command variable name)
    set(${variable} bash ${CMAKE_SOURCE_DIR}/tests/support/owntmpdir.sh
        ${CMAKE_BINARY_DIR}/testtmp/${name} xvfb-run -a PARENT_SCOPE)
endfunction()

# rovana_test_timeout(<test> <s>)
# The test's time limit, and the same limit for each of its QtTest functions: QtTest's own
# default ends a single function after five minutes, which a long case on a busy two-core
# machine can pass while the test as a whole is still within its limit. The function limit sits
# a little below the test's, so that QtTest names the function that ran out first.
# Every test is also kept from the desktop it was started on: on a GNOME or KDE session Qt would
# pick the desktop's platform theme, whose own file dialogs windows built without the program's
# start-up would show. A test that names its theme keeps it.
function(rovana_test_timeout name seconds)
    math(EXPR function_ms "${seconds} * 950")
    set_tests_properties(${name} PROPERTIES TIMEOUT ${seconds})
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "QTEST_FUNCTION_TIMEOUT=${function_ms}")
    get_test_property(${name} ENVIRONMENT environment)
    if(NOT environment MATCHES "QT_QPA_PLATFORMTHEME=")
        set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
            "QT_QPA_PLATFORMTHEME=" "XDG_CURRENT_DESKTOP=" "DESKTOP_SESSION=")
    endif()
endfunction()
