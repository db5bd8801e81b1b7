# The simulated device: a pseudo-terminal that answers like the arm firmware. Tests link it
# through rovana_testsupport; rovana-devsim runs it on its own for people without an arm.
add_library(rovana_devsim STATIC ${CMAKE_CURRENT_LIST_DIR}/simdevice.cpp
    ${CMAKE_CURRENT_LIST_DIR}/simarm.cpp)
target_link_libraries(rovana_devsim PUBLIC Qt5::Core rovana_geometry)
# The arm's motion reads the link tables and joint limits of the shipped machine files.
target_compile_definitions(rovana_devsim PRIVATE
    ROVANA_SHIPPED_MACHINES="${CMAKE_SOURCE_DIR}/res/app")
find_package(Threads REQUIRED)
target_link_libraries(rovana_devsim PUBLIC Threads::Threads)
target_link_libraries(rovana_testsupport PUBLIC rovana_devsim)

add_executable(rovana-devsim ${CMAKE_CURRENT_LIST_DIR}/devsim_main.cpp)
target_link_libraries(rovana-devsim PRIVATE rovana_devsim rovana_boxsim)
