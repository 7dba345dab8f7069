# The test cartridges, assembled from tests/systems/nintendo/cart with ca65
# and linked into iNES images by ld65 (the header is part of each source):
# test.nes (mapper 0), mmc1.nes, mmc1_256k.nes (256 KB PRG, pattern RAM),
# mmc3.nes, irq_nmi.nes (MMC3, an IRQ and an NMI overlapping) and unrom.nes
# (mapper 2, pattern RAM) in <build>/tests/nes_carts.
find_program(CA65 ca65 REQUIRED)
find_program(LD65 ld65 REQUIRED)
set(nes_cart_src "${CMAKE_CURRENT_LIST_DIR}/cart")
set(NES_CART_DIR "${CMAKE_BINARY_DIR}/tests/nes_carts" CACHE INTERNAL "Assembled NES test cartridges")
set(nes_carts "")
foreach(pair "test_nrom:nrom:test" "test_mmc1:mmc1:mmc1" "test_mmc1_256k:mmc1_256k:mmc1_256k"
       "test_mmc3:mmc3:mmc3" "test_irq_nmi:irq_nmi:irq_nmi" "test_unrom:unrom:unrom")
  string(REPLACE ":" ";" pair "${pair}")
  list(GET pair 0 src)
  list(GET pair 1 cfg)
  list(GET pair 2 out)
  add_custom_command(
    OUTPUT "${NES_CART_DIR}/${out}.nes"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${NES_CART_DIR}"
    COMMAND ${CA65} -I "${nes_cart_src}" -o "${NES_CART_DIR}/${src}.o" "${nes_cart_src}/${src}.s"
    COMMAND ${LD65} -C "${nes_cart_src}/${cfg}.cfg" -o "${NES_CART_DIR}/${out}.nes" "${NES_CART_DIR}/${src}.o"
    DEPENDS "${nes_cart_src}/${src}.s" "${nes_cart_src}/${cfg}.cfg" "${nes_cart_src}/nes.inc"
    COMMENT "Assembling the NES test cartridge ${out}.nes")
  list(APPEND nes_carts "${NES_CART_DIR}/${out}.nes")
endforeach()
add_custom_target(nes_test_carts DEPENDS ${nes_carts})
list(APPEND ORVO_TEST_ROM_TARGETS nes_test_carts)
