# The Atari 7800 stand-in BIOS and test cartridges, assembled from our own
# 6502 sources with ca65 and ld65 into a ROM directory laid out as the file
# layer searches it:
#   a7800_roms/a7800/7800.rom   (the BIOS, under the name the ROM list asks for)
#   a7800_roms/a7800/test.a78   (the cartridge)
#   a7800_roms/a7800/noend.a78  (the same with a display list that never ends)
include("${CMAKE_SOURCE_DIR}/cmake/ca65_roms.cmake")
set(A7800_ROM_DIR "${CMAKE_BINARY_DIR}/tests/a7800_roms" CACHE INTERNAL "Assembled 7800 BIOS and cartridges")
orvo_ca65_roms(a7800_roms "${A7800_ROM_DIR}/a7800" "${CMAKE_CURRENT_LIST_DIR}"
               "7800.rom:a7800_bios.s:a7800_bios.cfg:-DBIOS" "test.a78:a7800_cart.s:a7800_cart.cfg:-DCART"
               "noend.a78:a7800_cart.s:a7800_cart.cfg:-DNO_END")
add_custom_target(a7800_test_roms DEPENDS ${a7800_roms})
list(APPEND ORVO_TEST_ROM_TARGETS a7800_test_roms)

# The Atari 800 and 800XL stand-in OS and test cartridge:
#   atari_roms/a800/atariosb.rom, atari_roms/a800/cart.rom,
#   atari_roms/a800xl/atarixl.rom, atari_roms/a800xl/cart.rom,
#   atari_roms/a800/boot.atr (a disk whose boot sector prints its text),
#   atari_roms/a5200/5200.rom, atari_roms/a5200/cart.bin
set(ATARI_ROM_DIR "${CMAKE_BINARY_DIR}/tests/atari_roms" CACHE INTERNAL "Assembled Atari 800 and 5200 test ROMs")
orvo_ca65_roms(atari_roms "${ATARI_ROM_DIR}" "${CMAKE_CURRENT_LIST_DIR}"
               "a800/atariosb.rom:atari_os.s:atari_os.cfg" "a800/cart.rom:atari_cart.s:atari_cart.cfg"
               "a800xl/atarixl.rom:atari_os.s:atari_os.cfg:-DXL" "a800xl/cart.rom:atari_cart.s:atari_cart.cfg"
               "a800/boot.atr:atari_boot.s:atari_boot.cfg" "a5200/5200.rom:a5200_bios.s:a5200_bios.cfg"
               "a5200/cart.bin:a5200_cart.s:a5200_cart.cfg")
add_custom_target(atari_test_roms DEPENDS ${atari_roms})
list(APPEND ORVO_TEST_ROM_TARGETS atari_test_roms)
