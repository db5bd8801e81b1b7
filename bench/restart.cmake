# Restarts of the program after the block page was shown: descriptors and processes left over
# (run it under xvfb-run -a).
add_executable(bench_restart ${CMAKE_CURRENT_LIST_DIR}/bench_restart.cpp)
target_link_libraries(bench_restart PRIVATE rovana_app rovana_testsupport rovana_resources
    rovana_joystickapi)
target_compile_definitions(bench_restart PRIVATE
    ROVANA_BUILD_VENDOR_DIR="${ROVANA_APP_DIR}/res/vendor")
add_dependencies(bench_restart rovana_app_files)
