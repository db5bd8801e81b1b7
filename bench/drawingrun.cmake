# The drawing run's conversion on three canvases and the trace time of inserted pictures.
add_executable(bench_drawingrun ${CMAKE_CURRENT_LIST_DIR}/bench_drawingrun.cpp)
target_link_libraries(bench_drawingrun PRIVATE rovana_drawing)
