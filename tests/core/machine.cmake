# Machine model: registry, arm base class, six-axis arm (status reports and move lines).
rovana_add_test(tst_machineregistry SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_machineregistry.cpp
    LIBS rovana_core_machine)
rovana_add_test(tst_arm SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_arm.cpp LIBS rovana_core_machine)
rovana_add_test(tst_arm6 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_arm6.cpp LIBS rovana_core_machine)
