# The Python page: Run to the first line in virtual-robot mode, memory over 100 runs, and
# opening a 10,000-line script in the highlighted editor.
add_executable(bench_python ${CMAKE_CURRENT_LIST_DIR}/bench_python.cpp)
target_link_libraries(bench_python PRIVATE rovana_scripting rovana_testsupport rovana_resources)
