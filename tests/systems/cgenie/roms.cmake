# The Colour Genie stand-in ROM and /CMD program, assembled with z80asm; the
# tests and a small build-time writer make the ROM files, the font, the /CMD
# file and the disk image from them (build/tests/cgenie_roms/cgenie/...).
orvo_z80_test_images(cgenie "${CMAKE_CURRENT_LIST_DIR}")
list(APPEND ORVO_TEST_ROM_TARGETS cgenie_test_images)
