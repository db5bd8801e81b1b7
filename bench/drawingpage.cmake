# The drawing page's run against the simulated arm: Run to the first line, lines per second.
add_executable(bench_drawingpage ${CMAKE_CURRENT_LIST_DIR}/bench_drawingpage.cpp)
target_link_libraries(bench_drawingpage PRIVATE rovana_drawing rovana_testsupport rovana_resources)
