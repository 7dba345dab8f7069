# The test cartridges come from cmake/sms_carts.cmake and roms.cmake beside
# this file.
add_dependencies(test_systems_sega sms_cartram_cart)
add_dependencies(test_systems_sega sms_test_carts)
target_compile_definitions(test_systems_sega PRIVATE SMS_CART_DIR="${SMS_CART_DIR}")

# The Master System in a real X11 window under Xvfb (skipped when there is none).
add_test(NAME sms_window_xvfb
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/platform/xvfb_test.sh $<TARGET_FILE:test_systems_sega>
                 SmsWindow.RunsInAWindowUnderXvfb)
set_tests_properties(sms_window_xvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)

# The end-to-end tests run through the system harness.
target_link_libraries(test_systems_sega PRIVATE orvo_test_harness)

# sysrun on the assembled cartridge given as a path: its frame, the bytes of
# its variables (pad, Start, frame and line counts, sprite position) and a PNG
# of the frame in the build tree.
add_test(NAME sysrun_sms
         COMMAND sysrun sms ${SMS_CART_DIR}/test.sms --frames 120 --png ${CMAKE_BINARY_DIR}/tests/sysrun_sms.png
                 --peek c000:16)
set_tests_properties(sysrun_sms PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION
                     "^frames 120\nframe crc32 DBC97BA2\npeek c000: ff ff 76 5e 00 78 5a( 00)+\n$")

# sysrun on the cartridge-RAM cartridge, reset once 5 frames have run: the
# RAM it found clear at its first start holds its marks at the second
# ("ORVO" in bank 0, B1h in bank 1), the starts count 2.
add_test(NAME sysrun_sms_cart_ram
         COMMAND sysrun sms ${SMS_CART_DIR}/cartram.sms --frames 10 --reset 5 --peek c020:11)
set_tests_properties(sysrun_sms_cart_ram PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION
                     "\npeek c020: 4f 52 56 4f b1 00 00 00 50 4f 02\n$")

# The program itself, started as a child process by sms_user_run_test.cpp,
# and the golden pictures beside the tests.
add_dependencies(test_systems_sega orvo)
target_compile_definitions(test_systems_sega PRIVATE ORVO_BINARY="$<TARGET_FILE:orvo>"
                           SEGA_GOLDEN_DIR="${CMAKE_CURRENT_LIST_DIR}/golden")

add_dependencies(test_systems_sega genesis_test_cart)
target_compile_definitions(test_systems_sega PRIVATE GENESIS_CART_DIR="${GENESIS_CART_DIR}")

# The Genesis in a real X11 window under Xvfb (skipped when there is none).
add_test(NAME genesis_window_xvfb
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/platform/xvfb_test.sh $<TARGET_FILE:test_systems_sega>
                 GenesisWindow.RunsInAWindowUnderXvfb)
set_tests_properties(genesis_window_xvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)

# sysrun on the assembled cartridge: its frame and the bytes of its
# variables (frame count, pads, version, bus request, the Z80's poke).
add_test(NAME sysrun_genesis
         COMMAND sysrun genesis ${GENESIS_CART_DIR}/test.bin --frames 120
                 --png ${CMAKE_BINARY_DIR}/tests/sysrun_genesis.png --peek ff0000:6 --peek ff8000:1)
set_tests_properties(sysrun_genesis PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION
                     "^frames 120\nframe crc32 B87A708A\npeek ff0000: 00 77 ff ff 80 00\npeek ff8000: 5a\n$")
