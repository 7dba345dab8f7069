# The Commodore systems' stand-in ROMs and test images, one part a system.
# The VIC-20 stand-in ROMs and the test cartridge, assembled from our own 6502
# sources with ca65 and ld65 into a ROM directory laid out as the file layer
# searches it:
#   vic20_roms/vic20/kernal, basic, chargen   (under the names the ROM list asks for)
#   vic20_roms/vc20/kernal.pal                (the same KERNAL for the PAL machine)
#   vic20_roms/vic20/test.a0                  (the cartridge)
#   vic20_roms/vic20/big.a0                   (24 KB + 1: does not fit above 0xA000)
include("${CMAKE_SOURCE_DIR}/cmake/ca65_roms.cmake")
set(VIC20_ROM_DIR "${CMAKE_BINARY_DIR}/tests/vic20_roms" CACHE INTERNAL "Assembled VIC-20 ROMs and cartridge")
orvo_ca65_roms(vic20_roms "${VIC20_ROM_DIR}" "${CMAKE_CURRENT_LIST_DIR}"
               "vic20/kernal:vic20_kernal.s:vic20_kernal.cfg" "vc20/kernal.pal:vic20_kernal.s:vic20_kernal.cfg"
               "vic20/basic:vic20_basic.s:vic20_data.cfg" "vic20/chargen:vic20_chargen.s:vic20_chargen.cfg"
               "vic20/test.a0:vic20_cart.s:vic20_cart.cfg")
string(REPEAT "x" 24577 vic20_big)
file(WRITE "${VIC20_ROM_DIR}/vic20/big.a0" "${vic20_big}")
add_custom_target(vic20_test_roms DEPENDS ${vic20_roms})
list(APPEND ORVO_TEST_ROM_TARGETS vic20_test_roms)

# The C16 / Plus/4 stand-in ROMs, the test cartridge and program, assembled
# from our own 6502 sources with ca65 and ld65, and the test disk, in a ROM
# directory laid out as the file layer searches it:
#   c16_roms/c16/basic.80, kernel2.c0           (under the names the ROM list asks for)
#   c16_roms/plus4/kernelv4.nts, 3plus1lo.rom, 3plus1hi.rom
#   c16_roms/c16/test.prg, test.bin, test.d64   (program, cartridge, disk)
#   c16_roms/c16/big.prg                        (passes 0xFFFF: refused)
include("${CMAKE_SOURCE_DIR}/cmake/ca65_roms.cmake")
set(C16_ROM_DIR "${CMAKE_BINARY_DIR}/tests/c16_roms" CACHE INTERNAL "Assembled C16 ROMs, program and disk")
orvo_ca65_roms(c16_roms "${C16_ROM_DIR}" "${CMAKE_CURRENT_LIST_DIR}"
               "c16/kernel2.c0:c16_kernal.s:c16_kernal.cfg" "plus4/kernelv4.nts:c16_kernal.s:c16_kernal.cfg"
               "c16/basic.80:c16_rom16.s:c16_rom16.cfg:-DMARK=66"
               "plus4/3plus1lo.rom:c16_rom16.s:c16_rom16.cfg:-DMARK=76"
               "plus4/3plus1hi.rom:c16_rom16.s:c16_rom16.cfg:-DMARK=72"
               "c16/test.bin:c16_cart.s:c16_cart.cfg" "c16/test.prg:c16_test.s:c16_prg.cfg")
add_executable(c16_make_d64 "${CMAKE_CURRENT_LIST_DIR}/c16_make_d64.cpp")
target_include_directories(c16_make_d64 PRIVATE "${CMAKE_SOURCE_DIR}/tests")
add_custom_command(OUTPUT "${C16_ROM_DIR}/c16/test.d64" "${C16_ROM_DIR}/c16/big.prg"
                   COMMAND ${CMAKE_COMMAND} -E make_directory "${C16_ROM_DIR}/c16"
                   COMMAND c16_make_d64 "${C16_ROM_DIR}/c16"
                   DEPENDS c16_make_d64 COMMENT "Writing the C16 test disk")
add_custom_target(c16_test_roms DEPENDS ${c16_roms} "${C16_ROM_DIR}/c16/test.d64" "${C16_ROM_DIR}/c16/big.prg")
list(APPEND ORVO_TEST_ROM_TARGETS c16_test_roms)
