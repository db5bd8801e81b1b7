# The controller box on a simulated device.
target_sources(rovana_testsupport PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/simcontrolbox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/simcontrolbox.h)
