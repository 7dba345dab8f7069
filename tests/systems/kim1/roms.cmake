# The KIM-1 stand-in ROMs and test program, assembled from our own 6502
# sources with ca65 and ld65 into a ROM directory laid out as the file layer
# searches it:
#   kim1_roms/kim1/6530-002.bin   (the monitor: reset to 0x0200, RAM vectors)
#   kim1_roms/kim1/6530-003.bin   (NOPs)
#   kim1_roms/kim1/test.kim       (the keypad, LED and tone program)
include("${CMAKE_SOURCE_DIR}/cmake/ca65_roms.cmake")
set(KIM1_ROM_DIR "${CMAKE_BINARY_DIR}/tests/kim1_roms" CACHE INTERNAL "Assembled KIM-1 ROMs and program")
orvo_ca65_roms(kim1_roms "${KIM1_ROM_DIR}/kim1" "${CMAKE_CURRENT_LIST_DIR}"
               "6530-002.bin:kim1_monitor.s:kim1_monitor.cfg" "6530-003.bin:kim1_io.s:kim1_io.cfg"
               "test.kim:kim1_program.s:kim1_program.cfg")
add_custom_target(kim1_test_roms DEPENDS ${kim1_roms})
list(APPEND ORVO_TEST_ROM_TARGETS kim1_test_roms)
