# The stand-in ROMs, cartridge and disk come from roms.cmake beside this file.
add_dependencies(test_systems_ti99 ti99_test_roms)
target_link_libraries(test_systems_ti99 PRIVATE orvo_test_harness)
target_compile_definitions(test_systems_ti99 PRIVATE ORVO_TI99_ROMS="${TI99_ROM_DIR}"
                           ORVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/tests")

# The TI-99/4A in a real X11 window under Xvfb (skipped when there is none);
# the window's screenshot stays as build/tests/ti994a_window.ppm.
add_test(NAME ti994a_xvfb COMMAND sh ${CMAKE_SOURCE_DIR}/tests/platform/xvfb_test.sh $<TARGET_FILE:test_systems_ti99>
                                   Ti99Window.X11WindowUnderXvfb)
set_tests_properties(ti994a_xvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)

# sysrun on the stand-in ROMs with the three cartridge files and the disk:
# the golden frame and what the console program found (116 video and 9 timer
# interrupts, GROM 0x7FFE, 0x7FFF, 0x6000, 0x6001 across the wrap, the GROM
# address read-back, the speech status, column 3 with "v V" held, both
# banks' marks, the card off and on, sector 1 bytes 0-3 and 255, the status).
add_test(NAME sysrun_ti994a
         COMMAND sysrun ti994a testg.bin testc.bin testd.bin test.dsk --rompath ${TI99_ROM_DIR} --frames 120
                 --peek 8340:26 --press 100:V:30)
set_tests_properties(sysrun_ti994a PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION
                     "^frames 120\nframe crc32 8F8AC174\npeek 8340: 00 74 00 09 b1 b2 a1 a2 60 80 7f 00 aa 01 bb 02 00 00 aa 02 01 00 03 02 fe 00\n$")
