# The TRS-80 stand-in ROM and /CMD program, assembled with z80asm; the tests
# and a small build-time writer make the ROM files, the character ROM, the
# /CMD file and the disk image from them (build/tests/trs80_roms/trs80/...).
find_program(Z80ASM z80asm REQUIRED)
set(trs80_bin "${CMAKE_BINARY_DIR}/tests/trs80")
set(TRS80_ROM_BIN "${trs80_bin}/trs80_rom.bin")
set(TRS80_CMD_BIN "${trs80_bin}/trs80_cmd.bin")
foreach(part rom cmd)
  add_custom_command(
    OUTPUT "${trs80_bin}/trs80_${part}.bin"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${trs80_bin}"
    COMMAND ${Z80ASM} -o "${trs80_bin}/trs80_${part}.bin" "${CMAKE_CURRENT_LIST_DIR}/trs80_${part}.asm"
    DEPENDS "${CMAKE_CURRENT_LIST_DIR}/trs80_${part}.asm"
    COMMENT "Assembling the TRS-80 test ${part}")
endforeach()
add_executable(trs80_make_images "${CMAKE_CURRENT_LIST_DIR}/trs80_make_images.cpp")
target_include_directories(trs80_make_images PRIVATE "${CMAKE_SOURCE_DIR}/tests")
set(TRS80_ROM_DIR "${CMAKE_BINARY_DIR}/tests/trs80_roms" CACHE INTERNAL "The TRS-80 test ROMs and images")
set(trs80_made "${TRS80_ROM_DIR}/trs80/trs80.rom")
add_custom_command(
  OUTPUT "${trs80_made}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${TRS80_ROM_DIR}/trs80"
  COMMAND trs80_make_images "${TRS80_ROM_DIR}" "${TRS80_ROM_BIN}" "${TRS80_CMD_BIN}"
  DEPENDS trs80_make_images "${TRS80_ROM_BIN}" "${TRS80_CMD_BIN}" "${CMAKE_CURRENT_LIST_DIR}/trs80_images.h"
  COMMENT "Writing the TRS-80 test ROMs and images")
add_custom_target(trs80_test_images DEPENDS "${trs80_made}")
add_dependencies(test_systems_trs80 trs80_test_images)
target_link_libraries(test_systems_trs80 PRIVATE orvo_test_harness)
target_compile_definitions(test_systems_trs80 PRIVATE TRS80_ROM_BIN="${TRS80_ROM_BIN}"
                           TRS80_CMD_BIN="${TRS80_CMD_BIN}" TRS80_ROM_DIR="${TRS80_ROM_DIR}")

# sysrun on the stand-in ROM with the disk: the 64-column frame, the ticks
# and interrupts, the sector statuses and count, and the sector's first bytes
# (track 1 sector 2: image sector 12), and the controller's interrupt seen.
add_test(NAME sysrun_trs80
         COMMAND sysrun trs80 test.dsk --rompath ${TRS80_ROM_DIR} --frames 120 --peek 4321:3 --peek 4500:4)
set_tests_properties(sysrun_trs80 PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION
                     "^frames 120\nframe crc32 456D2E48\npeek 4321: 00 00 40\npeek 4500: 54 55 56 57\n$")
# The /CMD program runs from its transfer address: 32 columns, 5Ah at 6000h.
add_test(NAME sysrun_trs80_cmd
         COMMAND sysrun trs80 prog.cmd --rompath ${TRS80_ROM_DIR} --frames 30 --peek 6000:1)
set_tests_properties(sysrun_trs80_cmd PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION
                     "^frames 30\nframe crc32 E7FB89CB\npeek 6000: 5a\n$")

# The TRS-80 in a real X11 window under Xvfb (skipped when there is none).
add_test(NAME trs80_window_xvfb
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/platform/xvfb_test.sh $<TARGET_FILE:test_systems_trs80>
                 Trs80Window.RunsInAWindowUnderXvfb)
set_tests_properties(trs80_window_xvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)
