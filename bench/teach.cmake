# The teaching page shown on a display with programs of 1,000, 5,000 and 10,000 points: Open,
# one cell edit, Undo and Redo (run under xvfb-run -a).
add_executable(bench_teach ${CMAKE_CURRENT_LIST_DIR}/bench_teach.cpp)
target_link_libraries(bench_teach PRIVATE rovana_teach rovana_testsupport rovana_resources)
