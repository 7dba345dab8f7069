# The test snapshot's program, assembled with z80asm; the test builds the SNA
# around it at run time. The OpenSE BASIC ROM is read in place: the ROM
# directory of the sysrun tests links it under the name the ROM list asks for.
set(spectrum_program "${CMAKE_BINARY_DIR}/tests/spectrum/sna_program.bin")
orvo_assemble(OUTPUT "${spectrum_program}" SOURCE "${CMAKE_CURRENT_LIST_DIR}/sna_program.asm"
              COMMENT "Assembling the Spectrum test snapshot's program")
add_custom_target(spectrum_test_program DEPENDS "${spectrum_program}")
list(APPEND ORVO_TEST_ROM_TARGETS spectrum_test_program)
