# The program's start-up against a bare Qt widgets window started beside it: time to the window
# shown, resident memory, processes, and the block page's first show (run it under xvfb-run -a).
add_executable(bench_startup_bare ${CMAKE_CURRENT_LIST_DIR}/bench_startup_bare.cpp)
target_link_libraries(bench_startup_bare PRIVATE Qt5::Widgets)
add_executable(bench_startup ${CMAKE_CURRENT_LIST_DIR}/bench_startup.cpp)
target_link_libraries(bench_startup PRIVATE rovana_app rovana_testsupport rovana_resources
    rovana_joystickapi)
target_compile_definitions(bench_startup PRIVATE
    ROVANA_BUILD_VENDOR_DIR="${ROVANA_APP_DIR}/res/vendor"
    ROVANA_BARE_WINDOW="$<TARGET_FILE:bench_startup_bare>")
add_dependencies(bench_startup rovana_app_files bench_startup_bare)
