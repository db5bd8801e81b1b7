# Copies the shipped on-disk resources (SRC) into the app folder's res/ (DST). The settings
# file is the user's once it exists: it is copied only when missing, so a rebuild never
# resets the port, language or family the user chose.
file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/*)
foreach(f ${files})
    if(f STREQUAL "config.xml" AND EXISTS ${DST}/config.xml)
        continue()
    endif()
    get_filename_component(dir ${DST}/${f} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    file(COPY_FILE ${SRC}/${f} ${DST}/${f} ONLY_IF_DIFFERENT)
endforeach()
