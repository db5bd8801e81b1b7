# The shipped examples and their working copies, shared by the main window and the pages.
target_sources(rovana_core_base PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/examplecatalog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/examplecatalog.h
)
