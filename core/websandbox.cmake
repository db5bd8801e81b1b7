# The web engine's sandbox switch for root. An object library: the library that links the web
# engine hands its object to every program that links it, where no archive can drop the
# start-up function that nothing calls by name.
add_library(rovana_websandbox OBJECT ${CMAKE_CURRENT_LIST_DIR}/webenginesandbox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/webenginesandbox.h)
target_link_libraries(rovana_websandbox PRIVATE Qt5::Core)
