# The serial link to the device and its port enumerator (hot-plug by polling).
add_library(rovana_core_link STATIC
    ${CMAKE_CURRENT_LIST_DIR}/qserial.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qextserialenumerator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/owedanswers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/statusfollower.cpp
    ${CMAKE_CURRENT_LIST_DIR}/posewatch.cpp
)
target_link_libraries(rovana_core_link PUBLIC rovana_core_base rovana_modbus Qt5::SerialPort)
target_link_libraries(rovana_core INTERFACE rovana_core_link)
