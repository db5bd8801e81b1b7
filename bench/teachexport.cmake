# The teaching page's Export G-code at 200 and at 10,000 points: processor time and, under
# callgrind, instructions per row of the table.
add_executable(bench_teachexport ${CMAKE_CURRENT_LIST_DIR}/bench_teachexport.cpp)
target_link_libraries(bench_teachexport PRIVATE rovana_teach rovana_testsupport rovana_resources)
