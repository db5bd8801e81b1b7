# Font substitutions for the Windows families that the settings and the forms name.
target_sources(rovana_core_base PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/appfonts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/appfonts.h
)
