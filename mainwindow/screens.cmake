# Start, about and version dialogs and the onboarding guide.
target_sources(rovana_mainwindow PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/xtopwidget.cpp
)
