# The command page (serial console) and the controller-box page.
target_sources(rovana_panels PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/engineermode.cpp
    ${CMAKE_CURRENT_LIST_DIR}/engineermode.h
    ${CMAKE_CURRENT_LIST_DIR}/controlboxwidget.cpp
    ${CMAKE_CURRENT_LIST_DIR}/controlboxwidget.h
)
