# Recording a script's line to its Export or Download file: the program's way on both script
# pages beside a plain QFile per line, in instructions under callgrind (runs without a display).
add_executable(bench_record ${CMAKE_CURRENT_LIST_DIR}/bench_record.cpp)
target_link_libraries(bench_record PRIVATE rovana_scripting)
