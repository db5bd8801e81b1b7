# Paced block-script lines per second, virtual robot and simulated arm, next to sendAndWait.
add_executable(bench_blockscript ${CMAKE_CURRENT_LIST_DIR}/bench_blockscript.cpp)
target_link_libraries(bench_blockscript PRIVATE rovana_scripting rovana_testsupport rovana_resources)
