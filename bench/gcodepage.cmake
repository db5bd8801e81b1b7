# The G-code page: listing a 100,000-line file, and a 10,000-line run in virtual-robot mode and
# against the simulated device.
add_executable(bench_gcodepage ${CMAKE_CURRENT_LIST_DIR}/bench_gcodepage.cpp)
target_link_libraries(bench_gcodepage PRIVATE rovana_scripting rovana_testsupport rovana_resources)
