# The Python page winding a script down after STOP (run it under xvfb-run -a).
add_executable(bench_pythonstop ${CMAKE_CURRENT_LIST_DIR}/bench_pythonstop.cpp)
target_link_libraries(bench_pythonstop PRIVATE rovana_scripting rovana_testsupport rovana_devsim rovana_resources)
