# Tracing a scanned-drawing-like 2000 x 2000 picture with ImageTracer and with the potrace program,
# and the throughput of the Brightness and EdgeDection filters.
add_executable(bench_imagetrace ${CMAKE_CURRENT_LIST_DIR}/bench_imagetrace.cpp)
target_link_libraries(bench_imagetrace PRIVATE rovana_imagetrace)
