# The gate every plain write of a fixed or derived file name goes through.
rovana_add_test(tst_usertextfile SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_usertextfile.cpp)
# The save road: a save that fails at any step keeps the old file and says why.
rovana_add_test(tst_checkedsave SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_checkedsave.cpp)
