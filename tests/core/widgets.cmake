# Tests of the common dialogs and widgets, and of the modal-dialog answerer they rely on.
rovana_add_test(tst_modalanswerer SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_modalanswerer.cpp)
rovana_add_test(tst_xmessagebox SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_xmessagebox.cpp
    LIBS rovana_core_widgets)
