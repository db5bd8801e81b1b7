# The teaching player's run of a program against the simulated arm and in virtual-robot mode:
# lines per second from Run until the player stops.
add_executable(bench_teachplayer ${CMAKE_CURRENT_LIST_DIR}/bench_teachplayer.cpp)
target_link_libraries(bench_teachplayer PRIVATE rovana_teach rovana_testsupport rovana_resources)
