# The modal-dialog answerer that every widget test uses.
target_sources(rovana_testsupport PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/modalanswerer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/modalanswerer.h)
