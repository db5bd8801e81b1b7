# The controller box on a simulated device. Its own small library (Qt Core only), so that the
# stand-alone simulator can link it as well as the tests.
add_library(rovana_boxsim STATIC
    ${CMAKE_CURRENT_LIST_DIR}/simcontrolbox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/simcontrolbox.h)
target_link_libraries(rovana_boxsim PUBLIC rovana_devsim Qt5::Core)
target_link_libraries(rovana_testsupport PUBLIC rovana_boxsim)
