# The test BIOS and cartridge come from roms.cmake beside this file.
add_dependencies(test_systems_coleco coleco_test_roms)
target_compile_definitions(test_systems_coleco PRIVATE ORVO_COLECO_ROMS="${coleco_rom_dir}")

# The window's screenshot of the end-to-end run goes to the build tree.
target_compile_definitions(test_systems_coleco PRIVATE ORVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/tests")

# The Colecovision run in a real X11 window under Xvfb (skipped when there is
# none); the window's screenshot stays as build/tests/coleco_window.ppm.
add_test(NAME coleco_xvfb COMMAND sh ${CMAKE_SOURCE_DIR}/tests/platform/xvfb_test.sh $<TARGET_FILE:test_systems_coleco>
                                    ColecoWindow.X11WindowUnderXvfb)
set_tests_properties(coleco_xvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)

# The end-to-end tests run through the system harness.
target_link_libraries(test_systems_coleco PRIVATE orvo_test_harness)

# sysrun on the test BIOS and cartridge: the golden frame and the NMI count.
add_test(NAME sysrun_coleco
         COMMAND sysrun coleco test.rom --rompath ${coleco_rom_dir} --frames 120 --peek 0x6000:1)
set_tests_properties(sysrun_coleco PROPERTIES TIMEOUT 60
                     PASS_REGULAR_EXPRESSION "^frames 120\nframe crc32 9A35215A\npeek 6000: [0-9a-f][0-9a-f]\n$")

# The program itself ended by SIGINT, SIGTERM and SIGHUP while it runs the test
# cartridge with -record: it ends as the cancel key ends it.
add_test(NAME orvo_signal_end
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/platform/signal_end_test.sh $<TARGET_FILE:orvo> ${coleco_rom_dir})
set_tests_properties(orvo_signal_end PROPERTIES TIMEOUT 60)
