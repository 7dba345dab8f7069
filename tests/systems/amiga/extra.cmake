# The test Kickstart and disk come from roms.cmake beside this file.
add_dependencies(test_systems_amiga amiga_test_roms)
target_link_libraries(test_systems_amiga PRIVATE orvo_test_harness)
target_compile_definitions(test_systems_amiga PRIVATE AMIGA_ROM_DIR="${AMIGA_ROM_DIR}"
                           ORVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/tests")

# sysrun on the test Kickstart and disk: at frame 120 the picture stands; the
# peek shows the counts of vertical blanks, CIA-A and CIA-B timer interrupts,
# blits and disk blocks, the sector read (0), its checksum check (1) and the
# XOR of its data longs. Z held over the last two frames turns the
# background magenta.
add_test(NAME sysrun_amiga
         COMMAND sysrun amiga disk.dsk --rompath ${AMIGA_ROM_DIR} --frames 120 --peek 1000:16
                 --png ${CMAKE_BINARY_DIR}/tests/sysrun_amiga.png)
string(CONCAT amiga_output "^frames 120\nframe crc32 A75116D2\n"
              "peek 1000: 00 76 00 50 00 15 00 03 00 01 00 01 a7 b2 dc c6\n$")
set_tests_properties(sysrun_amiga PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION "${amiga_output}")
add_test(NAME sysrun_amiga_key_z
         COMMAND sysrun amiga disk.dsk --rompath ${AMIGA_ROM_DIR} --frames 120 --press 118:Z:2)
set_tests_properties(sysrun_amiga_key_z PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION
                     "^frames 120\nframe crc32 A82DBD9C\n$")

# The Amiga in a real X11 window under Xvfb (skipped when there is none).
add_test(NAME amiga_window_xvfb
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/platform/xvfb_test.sh $<TARGET_FILE:test_systems_amiga>
                 AmigaWindow.X11WindowUnderXvfb)
set_tests_properties(amiga_window_xvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)
