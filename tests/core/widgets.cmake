# Tests of the common dialogs and widgets, and of the modal-dialog answerer they rely on.
rovana_add_test(tst_modalanswerer SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_modalanswerer.cpp)
rovana_add_test(tst_xmessagebox SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_xmessagebox.cpp
    LIBS rovana_core_widgets)
rovana_add_test(tst_waitscreens SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_waitscreens.cpp
    LIBS rovana_core_widgets rovana_resources)
rovana_add_test(tst_widgetextensions SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_widgetextensions.cpp
    LIBS rovana_core_widgets)
rovana_add_test(tst_widgetcatalogue SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_widgetcatalogue.cpp
    LIBS rovana_core_widgets rovana_resources)
