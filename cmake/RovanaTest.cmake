# rovana_add_test(<name> SOURCES <files...> [LIBS <targets...>] [XVFB] [TIMEOUT <s>] [ARGS <args...>])
# Registers one QtTest executable with CTest. Widget tests run offscreen; web engine tests
# need a real display and run under Xvfb.
function(rovana_add_test name)
    cmake_parse_arguments(T "XVFB" "TIMEOUT" "SOURCES;LIBS;ARGS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    # Every test carries the compiled-in resources (style sheet, images, catalogues).
    target_link_libraries(${name} PRIVATE rovana_testsupport Qt5::Test rovana_resources ${T_LIBS})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    if(T_XVFB)
        add_test(NAME ${name} COMMAND xvfb-run -a $<TARGET_FILE:${name}> ${T_ARGS})
        set_tests_properties(${name} PROPERTIES ENVIRONMENT
            "QTWEBENGINE_DISABLE_SANDBOX=1;QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu")
    else()
        add_test(NAME ${name} COMMAND ${name} ${T_ARGS})
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    endif()
    set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT})
endfunction()
