# The test BIOS and cartridge come from roms.cmake beside this file.
add_dependencies(test_systems_bally astrocde_test_roms)
target_compile_definitions(test_systems_bally PRIVATE ORVO_ASTROCDE_ROMS="${astrocde_rom_dir}"
                                                      ORVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/tests")
target_link_libraries(test_systems_bally PRIVATE orvo_test_harness)

# The Astrocade run in a real X11 window under Xvfb (skipped when there is
# none); the window's screenshot stays as build/tests/astrocde_window.ppm.
add_test(NAME astrocde_xvfb COMMAND sh ${CMAKE_SOURCE_DIR}/tests/platform/xvfb_test.sh $<TARGET_FILE:test_systems_bally>
                                      AstrocdeWindow.X11WindowUnderXvfb)
set_tests_properties(astrocde_xvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)

# sysrun on the test BIOS and cartridge: the golden frame, the line interrupts
# taken, the line counter read in the handler and the XOR write's flags.
add_test(NAME sysrun_astrocde
         COMMAND sysrun astrocde test.bin --rompath ${astrocde_rom_dir} --frames 120 --peek 0x4ff0:3)
set_tests_properties(sysrun_astrocde PROPERTIES TIMEOUT 60
                     PASS_REGULAR_EXPRESSION "^frames 120\nframe crc32 3D5E918E\npeek 4ff0: 76 64 11\n$")
