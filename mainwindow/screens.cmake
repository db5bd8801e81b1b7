# Start, about and version dialogs and the onboarding guide.
target_sources(rovana_mainwindow PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/startdialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/aboutdialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/versiondialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/xtopwidget.cpp
)
target_link_libraries(rovana_mainwindow PUBLIC Qt5::Network)
