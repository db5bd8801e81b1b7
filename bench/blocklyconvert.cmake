# Teaching point files of 1,000 and 10,000 points converted to block XML.
add_executable(bench_blocklyconvert ${CMAKE_CURRENT_LIST_DIR}/bench_blocklyconvert.cpp)
target_link_libraries(bench_blocklyconvert PRIVATE rovana_scripting rovana_teach)
