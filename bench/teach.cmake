# Open, edit and undo on the teaching page with a 5,000-point program: every edit rewrites the
# whole table to disk as an undo snapshot.
add_executable(bench_teach ${CMAKE_CURRENT_LIST_DIR}/bench_teach.cpp)
target_link_libraries(bench_teach PRIVATE rovana_teach rovana_testsupport rovana_resources)
