# The simulated arm's motion model, which the simulated device and rovana-devsim use.
rovana_add_test(tst_simarm SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_simarm.cpp
    LIBS Qt5::SerialPort)
