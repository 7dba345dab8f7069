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
add_dependencies(test_systems_vtech vz_test_program)
target_link_libraries(test_systems_vtech PRIVATE orvo_test_harness)
target_compile_definitions(test_systems_vtech PRIVATE VZ_PROGRAM="${vz_program}")

# The VZ200 in a real X11 window under Xvfb (skipped when there is none).
add_test(NAME vz200_window_xvfb
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/platform/xvfb_test.sh $<TARGET_FILE:test_systems_vtech>
                 VzWindow.RunsInAWindowUnderXvfb)
set_tests_properties(vz200_window_xvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)
