# Copies what the controller box's flasher (res/controlbox/Python387/Scripts/esptool.py.exe)
# loads of node_modules/ (SRC) into the app folder's res/controlbox/node_modules/ (DST), where
# Node finds it from the flasher's folder: esptool-js and serialport with what they need at run
# time (npm ls --all --omit=dev esptool-js serialport).
set(packages
    esptool-js pako atob-lite
    serialport @serialport/stream @serialport/bindings-cpp @serialport/bindings-interface
    @serialport/binding-mock @serialport/parser-byte-length @serialport/parser-cctalk
    @serialport/parser-delimiter @serialport/parser-inter-byte-timeout
    @serialport/parser-packet-length @serialport/parser-readline @serialport/parser-ready
    @serialport/parser-regex @serialport/parser-slip-encoder @serialport/parser-spacepacket
    debug ms node-gyp-build)
foreach(p ${packages})
    if(NOT EXISTS ${SRC}/${p}/package.json)
        message(WARNING "node_modules/${p} is missing: run scripts/setup.sh (npm ci); the controller box cannot be flashed")
        continue()
    endif()
    get_filename_component(parent ${DST}/${p} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(COPY ${SRC}/${p} DESTINATION ${parent})
endforeach()
