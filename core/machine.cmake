# Machine model: the registry of config_m.xml and the arm classes.
add_library(rovana_core_machine STATIC
    ${CMAKE_CURRENT_LIST_DIR}/armtypes.h
    ${CMAKE_CURRENT_LIST_DIR}/machineregistry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/machineregistry.h
    ${CMAKE_CURRENT_LIST_DIR}/qmachine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qmachine.h
    ${CMAKE_CURRENT_LIST_DIR}/qarm.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qarm.h
    ${CMAKE_CURRENT_LIST_DIR}/qarm6.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qarm6.h
)
target_link_libraries(rovana_core_machine PUBLIC
    rovana_core_link rovana_geometry rovana_core_base Qt5::Core)
target_link_libraries(rovana_core INTERFACE rovana_core_machine)
