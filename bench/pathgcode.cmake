# Path data to G-code: a megabyte of traced path data parsed and written as a G-code file.
add_executable(bench_pathgcode ${CMAKE_CURRENT_LIST_DIR}/bench_pathgcode.cpp)
target_link_libraries(bench_pathgcode PRIVATE rovana_pathgcode)
