# The test ROM, program and images come from roms.cmake beside this file.
orvo_z80_test_links(cgenie)

# sysrun on the stand-in ROM with the disk (TV set picture): the colour RAM
# read back, the sector's status and count, its first bytes (image sector 12:
# sector register 12 is the 3rd sector of the track, the first sector number
# being 10) and the drive record the probe left at 5A71h.
add_test(NAME sysrun_cgenie
         COMMAND sysrun cgenie test.dsk --rompath ${CGENIE_ROM_DIR} --frames 60 --peek 9040:1 --peek 9030:2
                 --peek 9100:4 --peek 5a71:10)
set_tests_properties(sysrun_cgenie PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION
                     "^frames 60\nframe crc32 FB32A9D4\npeek 9040: f0\npeek 9030: 00 00\npeek 9100: 24 25 26 27\npeek 5a71: 14 28 07 28 0a 02 00 00 05 02\n$")
# The RGB monitor picture ("Video Display accuracy" toggled with F6).
add_test(NAME sysrun_cgenie_rgb COMMAND sysrun cgenie --rompath ${CGENIE_ROM_DIR} --frames 30 --press 2:F6)
set_tests_properties(sysrun_cgenie_rgb PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION
                     "^frames 30\nframe crc32 A9563E83\n$")
# The /CMD program runs from its transfer address (graphics mode).
add_test(NAME sysrun_cgenie_cmd
         COMMAND sysrun cgenie prog.cmd --rompath ${CGENIE_ROM_DIR} --frames 30 --peek 9050:1)
set_tests_properties(sysrun_cgenie_cmd PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION
                     "^frames 30\nframe crc32 A571633B\npeek 9050: 5a\n$")

# The Colour Genie in a real X11 window under Xvfb (skipped when there is none).
add_test(NAME cgenie_window_xvfb
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/platform/xvfb_test.sh $<TARGET_FILE:test_systems_cgenie>
                 CgenieWindow.RunsInAWindowUnderXvfb)
set_tests_properties(cgenie_window_xvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)
