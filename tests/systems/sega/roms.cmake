# The test cartridges, assembled from tests/systems/sega/cart with z80asm:
# test.sms and test.gg in <build>/tests/sms_carts (SMS_CART_DIR).
find_program(Z80ASM z80asm REQUIRED)
set(sms_cart_src "${CMAKE_CURRENT_LIST_DIR}/cart")
set(SMS_CART_DIR "${CMAKE_BINARY_DIR}/tests/sms_carts" CACHE INTERNAL "Assembled test cartridges")
set(sms_carts "")
foreach(kind sms gg)
  add_custom_command(
    OUTPUT "${SMS_CART_DIR}/test.${kind}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${SMS_CART_DIR}"
    COMMAND ${Z80ASM} -I "${sms_cart_src}" -o "${SMS_CART_DIR}/test.${kind}" "${sms_cart_src}/test_${kind}.asm"
    DEPENDS "${sms_cart_src}/test_${kind}.asm" "${sms_cart_src}/cart.asm"
    COMMENT "Assembling the ${kind} test cartridge")
  list(APPEND sms_carts "${SMS_CART_DIR}/test.${kind}")
endforeach()
add_custom_target(sms_test_carts DEPENDS ${sms_carts})
list(APPEND ORVO_TEST_ROM_TARGETS sms_test_carts)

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
list(APPEND ORVO_TEST_ROM_TARGETS genesis_test_cart)
