# The Oric stand-in ROM and test tapes, assembled from our own 6502 sources
# with ca65 and ld65 into a ROM directory laid out as the file layer
# searches it:
#   oric_roms/oric1/oric1.rom, oric_roms/orica/orica.rom   (the same stand-in)
#   oric_roms/oric1/test.tap   (autoloaded: text, the tape traps, hi-res)
#   oric_roms/oric1/GAME.tap   (what test.tap asks the tape routine for)
include("${CMAKE_SOURCE_DIR}/cmake/ca65_roms.cmake")
set(ORIC_ROM_DIR "${CMAKE_BINARY_DIR}/tests/oric_roms" CACHE INTERNAL "Assembled Oric ROM and tapes")
orvo_ca65_roms(oric_roms "${ORIC_ROM_DIR}" "${CMAKE_CURRENT_LIST_DIR}"
               "oric1/oric1.rom:oric_rom.s:oric_rom.cfg" "orica/orica.rom:oric_rom.s:oric_rom.cfg"
               "oric1/test.tap:oric_tap.s:oric_tap.cfg" "oric1/GAME.tap:oric_tap.s:oric_game.cfg:-DGAME")
add_custom_target(oric_test_roms DEPENDS ${oric_roms})
list(APPEND ORVO_TEST_ROM_TARGETS oric_test_roms)
