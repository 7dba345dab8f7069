# The Master System and Game Gear cartridges of our own, assembled with z80asm
# from tests/systems/sega/cart: test.sms and test.gg in <build>/carts
# (SMS_CART_DIR), made by the target sms_test_carts. They need no BIOS, so
# `./run.sh` with no arguments starts test.sms on a fresh clone with no ROMs;
# the tests, sysrun and the benchmarks run them too. Without z80asm there is
# no target (the tests require it).
find_program(Z80ASM z80asm)
set(SMS_CART_DIR "${CMAKE_BINARY_DIR}/carts" CACHE INTERNAL "The assembled Master System and Game Gear cartridges")
if(Z80ASM)
  set(sms_cart_src "${CMAKE_SOURCE_DIR}/tests/systems/sega/cart")
  set(sms_carts "")
  foreach(kind sms gg)
    orvo_assemble(OUTPUT "${SMS_CART_DIR}/test.${kind}" SOURCE "${sms_cart_src}/test_${kind}.asm"
                  INCLUDE "${sms_cart_src}" DEPENDS "${sms_cart_src}/cart.asm"
                  COMMENT "Assembling the ${kind} test cartridge")
    list(APPEND sms_carts "${SMS_CART_DIR}/test.${kind}")
  endforeach()
  add_custom_target(sms_test_carts DEPENDS ${sms_carts})
endif()
