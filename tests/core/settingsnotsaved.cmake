# What a failed save of the settings tells the user: the terminal's line and the box, the file
# kept or damaged (full-disk rows).
rovana_add_test(tst_settingsnotsaved SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_settingsnotsaved.cpp
    LIBS rovana_app)
