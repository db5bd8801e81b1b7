# Runs a command in a private mount namespace of its own: the chroot check's root is built in
# one, so that none of its mounts is left on the machine.
add_executable(own-mount-namespace ${CMAKE_CURRENT_LIST_DIR}/ownmountnamespace.cpp)
target_link_libraries(own-mount-namespace PRIVATE rovana_testsupport)
