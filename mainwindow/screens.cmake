# Start, about and version dialogs and the onboarding guide.
target_sources(rovana_mainwindow PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/xtopwidget.cpp
    ${CMAKE_CURRENT_LIST_DIR}/aboutdialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/versiondialog.cpp
)
# startdialog.cpp is still listed by mainwindow/CMakeLists.txt itself; only one list may hold it.
get_target_property(_screens_sources rovana_mainwindow SOURCES)
list(FILTER _screens_sources INCLUDE REGEX "(^|/)startdialog\\.cpp$")
if(NOT _screens_sources)
    target_sources(rovana_mainwindow PRIVATE ${CMAKE_CURRENT_LIST_DIR}/startdialog.cpp)
endif()
target_link_libraries(rovana_mainwindow PUBLIC Qt5::Network)
