# The Master System and Game Gear test cartridges (test.sms, test.gg) are
# assembled by cmake/sms_carts.cmake into SMS_CART_DIR, for ./run.sh too; the
# cartridge-RAM test cartridge, cartram.sms, lies beside them.
set(sms_cart_src "${CMAKE_CURRENT_LIST_DIR}/cart")
orvo_assemble(OUTPUT "${SMS_CART_DIR}/cartram.sms" SOURCE "${sms_cart_src}/test_cartram.asm"
              COMMENT "Assembling the cartridge-RAM test cartridge")
add_custom_target(sms_cartram_cart DEPENDS "${SMS_CART_DIR}/cartram.sms")
list(APPEND ORVO_TEST_ROM_TARGETS sms_test_carts sms_cartram_cart)

# The Genesis test cartridge: the Z80 sound program (z80asm) included by the
# 68000 program (GNU as for the 68000, binutils-m68k-linux-gnu), linked at 0
# into a flat image: test.bin in <build>/tests/genesis_carts (GENESIS_CART_DIR).
find_program(Z80ASM z80asm REQUIRED)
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
list(APPEND ORVO_TEST_ROM_TARGETS genesis_test_cart)
