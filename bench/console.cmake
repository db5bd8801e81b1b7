# The command page's console under bursts of the simulated device (run it under xvfb-run -a).
add_executable(bench_console ${CMAKE_CURRENT_LIST_DIR}/bench_console.cpp
    ${CMAKE_SOURCE_DIR}/tests/panels_console/consolebench.cpp
    ${CMAKE_SOURCE_DIR}/tests/panels_console/consolebench.h)
target_link_libraries(bench_console PRIVATE rovana_panels rovana_testsupport rovana_resources)
