# The G-code page: listing files of 100,000 and 1,000,000 lines, a 10,000-line run in virtual-robot
# mode and against the simulated device, and its memory over three 20,000-line runs and one
# 1,000,000-line run (--quick leaves that out).
add_executable(bench_gcodepage ${CMAKE_CURRENT_LIST_DIR}/bench_gcodepage.cpp)
target_link_libraries(bench_gcodepage PRIVATE rovana_scripting rovana_testsupport rovana_resources)
