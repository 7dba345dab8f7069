# The Apple II stand-in ROM and video ROM, assembled from our own sources with
# ca65 and ld65, and the test disks, written by a small program, in a ROM
# directory laid out as the file layer searches it:
#   apple2_roms/apple2c/a2c.128   (the 16 KB ROM under the name the list asks for)
#   apple2_roms/apple2c/a2c.vid   (the 4 KB video ROM)
#   apple2_roms/apple2c/test.dsk, short.dsk
include("${CMAKE_SOURCE_DIR}/cmake/ca65_roms.cmake")
set(APPLE2_ROM_DIR "${CMAKE_BINARY_DIR}/tests/apple2_roms" CACHE INTERNAL "Apple II stand-in ROMs and test disks")
set(apple2_out "${APPLE2_ROM_DIR}/apple2c")
orvo_ca65_roms(apple2_made "${apple2_out}" "${CMAKE_CURRENT_LIST_DIR}"
               "a2c.128:apple2_rom.s:apple2_rom.cfg" "a2c.vid:apple2_video.s:apple2_video.cfg")
add_executable(apple2_make_images "${CMAKE_CURRENT_LIST_DIR}/apple2_make_images.cpp")
target_include_directories(apple2_make_images PRIVATE "${CMAKE_SOURCE_DIR}/tests")
add_custom_command(
  OUTPUT "${apple2_out}/test.dsk" "${apple2_out}/short.dsk"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${apple2_out}"
  COMMAND apple2_make_images "${APPLE2_ROM_DIR}"
  DEPENDS apple2_make_images "${CMAKE_CURRENT_LIST_DIR}/apple2_images.h"
  COMMENT "Writing the Apple II test disks")
list(APPEND apple2_made "${apple2_out}/test.dsk")
add_custom_target(apple2_test_roms DEPENDS ${apple2_made})
list(APPEND ORVO_TEST_ROM_TARGETS apple2_test_roms)
