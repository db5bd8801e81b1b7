# The block page: page load, and opening converted point files with their code generation
# (run it under xvfb-run -a).
add_executable(bench_blocklypage ${CMAKE_CURRENT_LIST_DIR}/bench_blocklypage.cpp)
target_link_libraries(bench_blocklypage PRIVATE rovana_scripting rovana_teach rovana_testsupport
    rovana_resources)
target_compile_definitions(bench_blocklypage PRIVATE
    ROVANA_BLOCKLY_PAGE_DIR="${ROVANA_APP_DIR}/res/blockly"
    ROVANA_BLOCKLY_VENDOR_DIR="${ROVANA_APP_DIR}/res/vendor"
    ROVANA_BLOCKLY_FIXTURE_DIR="${CMAKE_SOURCE_DIR}/tests/scripting/fixtures/blocklyhost")
