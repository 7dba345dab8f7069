# The test ROM, program and images come from roms.cmake beside this file.
orvo_z80_test_links(enterp)

# sysrun with the virtual drive as host unit 0 and SPACE held at frame 10:
# two keyboard interrupts (the handler's status read inverts the input bit,
# so the press and the release both latch), row 8 with SPACE's bit seen
# clear, the controller's and card's status after the read (interrupt
# request) and the sector's first 12 bytes.
add_test(NAME sysrun_ep128
         COMMAND sysrun ep128 --rompath ${ENTERP_ROM_DIR} --hostfloppya ${ENTERP_ROM_DIR}/ep128/test.vfd
                 --frames 30 --press 10:SPACE:5 --peek 4000:16)
set_tests_properties(sysrun_ep128 PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION
                     "^frames 30\nframe crc32 0B1D2C08\npeek 4000: 02 bf 00 02 45 58 44 4f 53 20 53 45 43 54 4f 52\n$")
# Without a configured host unit the card's drives are not ready.
add_test(NAME sysrun_ep128_no_drive
         COMMAND sysrun ep128 --rompath ${ENTERP_ROM_DIR} --frames 5 --peek 4300:1)
set_tests_properties(sysrun_ep128_no_drive PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION
                     "^frames 5\nframe crc32 [0-9A-F]+\npeek 4300: 80\n$")

# The Enterprise in a real X11 window under Xvfb (skipped when there is none).
add_test(NAME ep128_window_xvfb
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/platform/xvfb_test.sh $<TARGET_FILE:test_systems_enterp>
                 EnterpWindow.RunsInAWindowUnderXvfb)
set_tests_properties(ep128_window_xvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)
