# Start, about and version dialogs and the onboarding guide: a library of their own beneath the
# main window, needing only the core and the common widgets, so that their tests link it
# without every feature page and the build compiles them once.
add_library(rovana_screens STATIC
    ${CMAKE_CURRENT_LIST_DIR}/startdialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/aboutdialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/versiondialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/xtopwidget.cpp
)
target_link_libraries(rovana_screens PUBLIC
    rovana_core_base rovana_core_widgets Qt5::Widgets Qt5::Network)
target_link_libraries(rovana_mainwindow PUBLIC rovana_screens)
