# Geometry and kinematics benchmarks (Google Benchmark). They print their figures; ctest does not
# run them. bench_kinematics compares the six-axis solver with KDL's numerical solver.
find_package(benchmark REQUIRED)

add_executable(bench_geometry ${CMAKE_CURRENT_LIST_DIR}/bench_geometry.cpp)
target_link_libraries(bench_geometry PRIVATE rovana_geometry benchmark::benchmark)

find_package(orocos_kdl REQUIRED)
find_package(Eigen3 REQUIRED)
add_executable(bench_kinematics ${CMAKE_CURRENT_LIST_DIR}/bench_kinematics.cpp)
target_include_directories(bench_kinematics PRIVATE ${orocos_kdl_INCLUDE_DIRS})
target_link_libraries(bench_kinematics PRIVATE rovana_geometry benchmark::benchmark
    ${orocos_kdl_LIBRARIES} Eigen3::Eigen)
