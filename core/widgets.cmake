# The common dialogs and widgets: message box, progress and busy screens, widget extensions.
add_library(rovana_core_widgets STATIC
    ${CMAKE_CURRENT_LIST_DIR}/xmessagebox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/desktopbrowser.cpp
    ${CMAKE_CURRENT_LIST_DIR}/waitdownloaddialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qwaitdialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/waitingwidget.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qcomboboxex.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qtablewidgetex.cpp
    ${CMAKE_CURRENT_LIST_DIR}/qdoublevalidatorex.cpp
    ${CMAKE_CURRENT_LIST_DIR}/customiconstyle.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pictures.cpp
)
target_link_libraries(rovana_core_widgets PUBLIC rovana_core_base Qt5::Widgets)
target_link_libraries(rovana_core INTERFACE rovana_core_widgets)
