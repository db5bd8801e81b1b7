# The file dialogs of the real start-up where Qt would show GTK's (Debian's GTK platform theme
# asked for): on an X display, since the offscreen platform loads no such theme. It starts no
# web engine, so it takes none of the web engine tests' lock.
rovana_add_test(tst_filedialogs SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_filedialogs.cpp
    LIBS rovana_app XVFB)
set_tests_properties(tst_filedialogs PROPERTIES ENVIRONMENT
    "QT_QPA_PLATFORM=xcb;QT_QPA_PLATFORMTHEME=gtk3;GSETTINGS_BACKEND=memory")
set_property(TEST tst_filedialogs PROPERTY RESOURCE_LOCK)
rovana_test_timeout(tst_filedialogs 300)
