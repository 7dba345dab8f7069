# The VZ test snapshot's program, assembled with z80asm; the tests build the
# ROMs, the font and the .vz files around it at run time.
find_program(Z80ASM z80asm REQUIRED)
set(vz_program "${CMAKE_BINARY_DIR}/tests/vz/vz_program.bin")
add_custom_command(
  OUTPUT "${vz_program}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/tests/vz"
  COMMAND ${Z80ASM} -o "${vz_program}" "${CMAKE_CURRENT_LIST_DIR}/vz_program.asm"
  DEPENDS "${CMAKE_CURRENT_LIST_DIR}/vz_program.asm"
  COMMENT "Assembling the VZ test program")
add_custom_target(vz_test_program DEPENDS "${vz_program}")
list(APPEND ORVO_TEST_ROM_TARGETS vz_test_program)
