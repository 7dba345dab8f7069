# The Dragon and Color Computer test material (the tests build the same at run
# time) as files for sysrun, the benchmark and the cartridge fuzzer, written by
# a small program at build time into build/tests/dragon_roms.
add_executable(dragon_make_images "${CMAKE_CURRENT_LIST_DIR}/dragon_make_images.cpp")
target_include_directories(dragon_make_images PRIVATE "${CMAKE_SOURCE_DIR}/tests")
set(DRAGON_ROM_DIR "${CMAKE_BINARY_DIR}/tests/dragon_roms" CACHE INTERNAL "Dragon and CoCo test ROM and images")
set(dragon_made "${DRAGON_ROM_DIR}/coco/coco.rom")
add_custom_command(
  OUTPUT "${dragon_made}"
  COMMAND dragon_make_images "${DRAGON_ROM_DIR}"
  DEPENDS dragon_make_images "${CMAKE_CURRENT_LIST_DIR}/dragon_images.h"
  COMMENT "Writing the Dragon and CoCo test ROM and images")
add_custom_target(dragon_test_images DEPENDS "${dragon_made}")
list(APPEND ORVO_TEST_ROM_TARGETS dragon_test_images)
