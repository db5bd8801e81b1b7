# Register reads per second that the Modbus server answers to one libmodbus client.
pkg_check_modules(LIBMODBUS_BENCH REQUIRED IMPORTED_TARGET libmodbus)
add_executable(bench_modbus ${CMAKE_CURRENT_LIST_DIR}/bench_modbus.cpp)
target_link_libraries(bench_modbus PRIVATE rovana_modbus Qt5::Network PkgConfig::LIBMODBUS_BENCH)
