# The gate every plain write of a fixed or derived file name goes through.
rovana_add_test(tst_usertextfile SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_usertextfile.cpp)
