# Outside programs (flashers, board tools) run in a process group of their own.
target_sources(rovana_core_base PRIVATE ${CMAKE_CURRENT_LIST_DIR}/groupprocess.cpp
    ${CMAKE_CURRENT_LIST_DIR}/groupprocess.h)
