# The Enterprise stand-in EXOS and the sector text, assembled with z80asm; a
# build-time writer makes the ROM files and the virtual drive from them
# (build/tests/enterp_roms/ep128/...).
orvo_z80_test_images(enterp "${CMAKE_CURRENT_LIST_DIR}")
list(APPEND ORVO_TEST_ROM_TARGETS enterp_test_images)
