# The serial link and its port enumerator, driven against the simulated device on a pty.
rovana_add_test(tst_serial SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_serial.cpp LIBS rovana_core_link TIMEOUT 240)
rovana_add_test(tst_enumerator SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_enumerator.cpp LIBS rovana_core_link)
# The status follow that pages run after the arm, on a clock of the test's own.
rovana_add_test(tst_statusfollower SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_statusfollower.cpp LIBS rovana_core_link)
rovana_add_test(tst_owedanswers SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_owedanswers.cpp LIBS rovana_core_link)
