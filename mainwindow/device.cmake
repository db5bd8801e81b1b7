# The device side of the main window: the error log and the homing and locked-state dialogs.
target_sources(rovana_mainwindow PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/cautionframe.h
    ${CMAKE_CURRENT_LIST_DIR}/devicerunstate.h
    ${CMAKE_CURRENT_LIST_DIR}/errorlogdialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/homingwaiting.cpp
    ${CMAKE_CURRENT_LIST_DIR}/operatetip.cpp
)
