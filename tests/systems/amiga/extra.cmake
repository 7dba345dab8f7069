# The Amiga tests' own Kickstart, assembled with GNU as for the 68000
# (binutils-m68k-linux-gnu), linked at 0xF80000 and padded to 512 KB, and the
# test disk, written by a small program; both into build/tests/amiga_roms for
# the tests, sysrun and the benchmark.
find_program(ORVO_M68K_AS m68k-linux-gnu-as REQUIRED)
find_program(ORVO_M68K_LD m68k-linux-gnu-ld REQUIRED)
find_program(ORVO_M68K_OBJCOPY m68k-linux-gnu-objcopy REQUIRED)
set(AMIGA_ROM_DIR "${CMAKE_BINARY_DIR}/tests/amiga_roms" CACHE INTERNAL "the Amiga test Kickstart and disk")
set(amiga_kick "${AMIGA_ROM_DIR}/amiga/kick13.rom")
add_custom_command(
  OUTPUT "${amiga_kick}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${AMIGA_ROM_DIR}/amiga"
  COMMAND "${ORVO_M68K_AS}" -m68000 -o amiga_kick.o "${CMAKE_CURRENT_LIST_DIR}/amiga_kick.s"
  COMMAND "${ORVO_M68K_LD}" -Ttext=0xf80000 -e 0xf80000 -o amiga_kick.elf amiga_kick.o
  COMMAND "${ORVO_M68K_OBJCOPY}" -O binary --pad-to 0x1000000 amiga_kick.elf "${amiga_kick}"
  DEPENDS "${CMAKE_CURRENT_LIST_DIR}/amiga_kick.s"
  WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
  COMMENT "GNU as: the Amiga test Kickstart")
add_executable(amiga_make_disk "${CMAKE_CURRENT_LIST_DIR}/amiga_make_disk.cpp")
target_include_directories(amiga_make_disk PRIVATE "${CMAKE_SOURCE_DIR}/tests")
add_custom_command(
  OUTPUT "${AMIGA_ROM_DIR}/disk.dsk"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${AMIGA_ROM_DIR}"
  COMMAND amiga_make_disk "${AMIGA_ROM_DIR}/disk.dsk"
  DEPENDS amiga_make_disk "${CMAKE_CURRENT_LIST_DIR}/amiga_disk.h"
  COMMENT "Writing the Amiga test disk")
add_custom_target(amiga_test_roms DEPENDS "${amiga_kick}" "${AMIGA_ROM_DIR}/disk.dsk")
add_dependencies(test_systems_amiga amiga_test_roms)
target_link_libraries(test_systems_amiga PRIVATE orvo_test_harness)
target_compile_definitions(test_systems_amiga PRIVATE AMIGA_ROM_DIR="${AMIGA_ROM_DIR}"
                           ORVO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/tests")

# sysrun on the test Kickstart and disk: at frame 120 the picture stands; the
# peek shows the counts of vertical blanks, CIA-A and CIA-B timer interrupts,
# blits and disk blocks, the sector read (0), its checksum check (1) and the
# XOR of its data longs. Z held over the last two frames turns the
# background magenta.
add_test(NAME sysrun_amiga
         COMMAND sysrun amiga disk.dsk --rompath ${AMIGA_ROM_DIR} --frames 120 --peek 1000:16
                 --png ${CMAKE_BINARY_DIR}/tests/sysrun_amiga.png)
string(CONCAT amiga_output "^frames 120\nframe crc32 A75116D2\n"
              "peek 1000: 00 76 00 50 00 15 00 03 00 01 00 01 a7 b2 dc c6\n$")
set_tests_properties(sysrun_amiga PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION "${amiga_output}")
add_test(NAME sysrun_amiga_key_z
         COMMAND sysrun amiga disk.dsk --rompath ${AMIGA_ROM_DIR} --frames 120 --press 118:Z:2)
set_tests_properties(sysrun_amiga_key_z PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION
                     "^frames 120\nframe crc32 A82DBD9C\n$")

# The Amiga in a real X11 window under Xvfb (skipped when there is none).
add_test(NAME amiga_window_xvfb
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/platform/xvfb_test.sh $<TARGET_FILE:test_systems_amiga>
                 AmigaWindow.X11WindowUnderXvfb)
set_tests_properties(amiga_window_xvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)
