# The Python page opening scripts of long lines within its limits (run it under xvfb-run -a).
add_executable(bench_pythonopen ${CMAKE_CURRENT_LIST_DIR}/bench_pythonopen.cpp)
target_link_libraries(bench_pythonopen PRIVATE rovana_scripting rovana_testsupport rovana_resources)
