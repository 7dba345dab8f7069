# The VZ test snapshot's program, assembled with z80asm; the tests build the
# ROMs, the font and the .vz files around it at run time.
set(vz_program "${CMAKE_BINARY_DIR}/tests/vz/vz_program.bin")
orvo_assemble(OUTPUT "${vz_program}" SOURCE "${CMAKE_CURRENT_LIST_DIR}/vz_program.asm"
              COMMENT "Assembling the VZ test program")
add_custom_target(vz_test_program DEPENDS "${vz_program}")
list(APPEND ORVO_TEST_ROM_TARGETS vz_test_program)
