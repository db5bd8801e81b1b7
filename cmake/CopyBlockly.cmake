# Copies what the block and Scratch pages load of the blockly package (SRC) into the app
# folder (DST): the core, the standard blocks, the Python generator, the four interface
# languages and the media (cursors, sounds, sprites).
set(files
    blockly_compressed.js blocks_compressed.js python_compressed.js
    msg/en.js msg/zh-hans.js msg/ko.js msg/ja.js)
foreach(f ${files})
    get_filename_component(dir ${DST}/${f} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    file(COPY_FILE ${SRC}/${f} ${DST}/${f} ONLY_IF_DIFFERENT)
endforeach()
file(GLOB_RECURSE media RELATIVE ${SRC}/media ${SRC}/media/*)
foreach(f ${media})
    get_filename_component(dir ${DST}/media/${f} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    file(COPY_FILE ${SRC}/media/${f} ${DST}/media/${f} ONLY_IF_DIFFERENT)
endforeach()
