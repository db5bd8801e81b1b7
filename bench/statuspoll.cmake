# Status queries on the link after a block script and while another page moves the arm.
add_executable(bench_statuspoll ${CMAKE_CURRENT_LIST_DIR}/bench_statuspoll.cpp)
target_link_libraries(bench_statuspoll PRIVATE rovana_scripting rovana_testsupport rovana_resources)
