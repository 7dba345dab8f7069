# The test cartridges test.sms and test.gg, assembled from
# tests/systems/sega/cart by cmake/sms_carts.cmake into SMS_CART_DIR.
find_program(Z80ASM z80asm REQUIRED)
set(sms_cart_src "${CMAKE_CURRENT_LIST_DIR}/cart")
# The cartridge-RAM test cartridge: cartram.sms beside them (tests only).
add_custom_command(
  OUTPUT "${SMS_CART_DIR}/cartram.sms"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${SMS_CART_DIR}"
  COMMAND ${Z80ASM} -o "${SMS_CART_DIR}/cartram.sms" "${sms_cart_src}/test_cartram.asm"
  DEPENDS "${sms_cart_src}/test_cartram.asm"
  COMMENT "Assembling the cartridge-RAM test cartridge")
add_custom_target(sms_cartram_cart DEPENDS "${SMS_CART_DIR}/cartram.sms")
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

# The Genesis test cartridge: the Z80 sound program (z80asm) included by the
# 68000 program (GNU as for the 68000, binutils-m68k-linux-gnu), linked at 0
# into a flat image: test.bin in <build>/tests/genesis_carts (GENESIS_CART_DIR).
find_program(M68K_AS m68k-linux-gnu-as REQUIRED)
find_program(M68K_LD m68k-linux-gnu-ld REQUIRED)
find_program(M68K_OBJCOPY m68k-linux-gnu-objcopy REQUIRED)
set(GENESIS_CART_DIR "${CMAKE_BINARY_DIR}/tests/genesis_carts" CACHE INTERNAL "The assembled Genesis test cartridge")
add_custom_command(
  OUTPUT "${GENESIS_CART_DIR}/test.bin"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${GENESIS_CART_DIR}"
  COMMAND ${Z80ASM} -o "${GENESIS_CART_DIR}/genesis_sound.bin" "${sms_cart_src}/genesis_sound.asm"
  COMMAND ${M68K_AS} -m68000 -I "${GENESIS_CART_DIR}" -o "${GENESIS_CART_DIR}/test.o" "${sms_cart_src}/genesis_cart.s"
  COMMAND ${M68K_LD} -Ttext=0 -e 0 -o "${GENESIS_CART_DIR}/test.elf" "${GENESIS_CART_DIR}/test.o"
  COMMAND ${M68K_OBJCOPY} -O binary "${GENESIS_CART_DIR}/test.elf" "${GENESIS_CART_DIR}/test.bin"
  DEPENDS "${sms_cart_src}/genesis_sound.asm" "${sms_cart_src}/genesis_cart.s"
  COMMENT "Assembling the Genesis test cartridge")
add_custom_target(genesis_test_cart DEPENDS "${GENESIS_CART_DIR}/test.bin")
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
