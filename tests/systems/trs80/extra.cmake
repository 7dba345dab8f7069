# The test ROM, program and images come from roms.cmake beside this file.
orvo_z80_test_links(trs80)

# sysrun on the stand-in ROM with the disk: the 64-column frame, the ticks
# and interrupts, the sector statuses and count, and the sector's first bytes
# (track 1 sector 2: image sector 12), and the controller's interrupt seen.
add_test(NAME sysrun_trs80
         COMMAND sysrun trs80 test.dsk --rompath ${TRS80_ROM_DIR} --frames 120 --peek 4321:3 --peek 4500:4)
set_tests_properties(sysrun_trs80 PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION
                     "^frames 120\nframe crc32 456D2E48\npeek 4321: 00 00 40\npeek 4500: 54 55 56 57\n$")
# The /CMD program runs from its transfer address: 32 columns, 5Ah at 6000h.
add_test(NAME sysrun_trs80_cmd
         COMMAND sysrun trs80 prog.cmd --rompath ${TRS80_ROM_DIR} --frames 30 --peek 6000:1)
set_tests_properties(sysrun_trs80_cmd PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION
                     "^frames 30\nframe crc32 E7FB89CB\npeek 6000: 5a\n$")

# The TRS-80 in a real X11 window under Xvfb (skipped when there is none).
add_test(NAME trs80_window_xvfb
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/platform/xvfb_test.sh $<TARGET_FILE:test_systems_trs80>
                 Trs80Window.RunsInAWindowUnderXvfb)
set_tests_properties(trs80_window_xvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)
