# The Amiga tests' own Kickstart, assembled with GNU as for the 68000
# (binutils-m68k-linux-gnu), linked at 0xF80000 and padded to 512 KB, and the
# test disk, written by a small program; both into build/tests/amiga_roms for
# the tests, sysrun, the benchmark and the cartridge fuzzer.
find_program(ORVO_M68K_AS m68k-linux-gnu-as REQUIRED)
find_program(ORVO_M68K_LD m68k-linux-gnu-ld REQUIRED)
find_program(ORVO_M68K_OBJCOPY m68k-linux-gnu-objcopy REQUIRED)
set(AMIGA_ROM_DIR "${CMAKE_BINARY_DIR}/tests/amiga_roms" CACHE INTERNAL "the Amiga test Kickstart and disk")
set(amiga_kick "${AMIGA_ROM_DIR}/amiga/kick13.rom")
file(MAKE_DIRECTORY "${AMIGA_ROM_DIR}/amiga")
add_custom_command(
  OUTPUT "${amiga_kick}"
  COMMAND "${ORVO_M68K_AS}" -m68000 -o amiga_kick.o "${CMAKE_CURRENT_LIST_DIR}/amiga_kick.s"
  COMMAND "${ORVO_M68K_LD}" -Ttext=0xf80000 -e 0xf80000 -o amiga_kick.elf amiga_kick.o
  COMMAND "${ORVO_M68K_OBJCOPY}" -O binary --pad-to 0x1000000 amiga_kick.elf "${amiga_kick}"
  DEPENDS "${CMAKE_CURRENT_LIST_DIR}/amiga_kick.s"
  WORKING_DIRECTORY "${AMIGA_ROM_DIR}"
  COMMENT "GNU as: the Amiga test Kickstart")
add_executable(amiga_make_disk "${CMAKE_CURRENT_LIST_DIR}/amiga_make_disk.cpp")
target_include_directories(amiga_make_disk PRIVATE "${CMAKE_SOURCE_DIR}/tests")
add_custom_command(
  OUTPUT "${AMIGA_ROM_DIR}/disk.dsk"
  COMMAND amiga_make_disk "${AMIGA_ROM_DIR}/disk.dsk"
  DEPENDS amiga_make_disk "${CMAKE_CURRENT_LIST_DIR}/amiga_disk.h"
  COMMENT "Writing the Amiga test disk")
add_custom_target(amiga_test_roms DEPENDS "${amiga_kick}" "${AMIGA_ROM_DIR}/disk.dsk")
list(APPEND ORVO_TEST_ROM_TARGETS amiga_test_roms)
