# The TRS-80 stand-in ROM and /CMD program, assembled with z80asm; the tests
# and a small build-time writer make the ROM files, the character ROM, the
# /CMD file and the disk image from them (build/tests/trs80_roms/trs80/...).
orvo_z80_test_images(trs80 "${CMAKE_CURRENT_LIST_DIR}")
list(APPEND ORVO_TEST_ROM_TARGETS trs80_test_images)
