# Core base services: log, crash dump, settings, XML reader, languages, start-up road.
rovana_add_test(tst_applog SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_applog.cpp)
rovana_add_test(tst_xmlconfig SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_xmlconfig.cpp)
rovana_add_test(tst_xsysconfig SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_xsysconfig.cpp)
rovana_add_test(tst_applanguage SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_applanguage.cpp)
rovana_add_test(tst_startup SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_startup.cpp LIBS rovana_app)
# The start-up test tries the build's copy of the shipped resources, which a refused start's
# box and run.sh count on.
target_compile_definitions(tst_startup PRIVATE ROVANA_CMAKE_COMMAND="${CMAKE_COMMAND}")
