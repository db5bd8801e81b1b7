# The example table's built-in examples and their working copies.
target_sources(rovana_mainwindow PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/examplecatalog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/examplecatalog.h
)
