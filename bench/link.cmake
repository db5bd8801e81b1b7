# Round trips per second through the serial link against the simulated device.
add_executable(bench_link ${CMAKE_CURRENT_LIST_DIR}/bench_link.cpp)
target_link_libraries(bench_link PRIVATE rovana_core_link rovana_devsim)
