# The CPC test snapshots' program, assembled with z80asm; the tests build the
# ROM files (the free diagnostics ROM read in place, padded) and the
# snapshots around it at run time, and a small program writes the same into
# build/tests/cpc_roms for sysrun, the benchmark and the cartridge fuzzer.
set(cpc_program "${CMAKE_BINARY_DIR}/tests/cpc/cpc_program.bin")
set(cpc_diag_rom "${ORVO_TESTDATA}/roms/cpc-amstrad-diagnostics/AmstradDiag.rom")
orvo_assemble(OUTPUT "${cpc_program}" SOURCE "${CMAKE_CURRENT_LIST_DIR}/cpc_program.asm"
              COMMENT "Assembling the CPC test snapshots' program")

add_executable(cpc_make_images "${CMAKE_CURRENT_LIST_DIR}/cpc_make_images.cpp")
target_include_directories(cpc_make_images PRIVATE "${CMAKE_SOURCE_DIR}/tests")
set(CPC_ROM_DIR "${CMAKE_BINARY_DIR}/tests/cpc_roms" CACHE INTERNAL "CPC test ROMs and snapshots")
set(cpc_made "${CPC_ROM_DIR}/own.sna")
add_custom_command(
  OUTPUT "${cpc_made}"
  COMMAND cpc_make_images "${CPC_ROM_DIR}" "${cpc_program}" "${cpc_diag_rom}"
  DEPENDS cpc_make_images "${cpc_program}" "${CMAKE_CURRENT_LIST_DIR}/cpc_images.h"
  COMMENT "Writing the CPC test ROMs and snapshots")
add_custom_target(cpc_test_images DEPENDS "${cpc_made}" "${cpc_program}")
list(APPEND ORVO_TEST_ROM_TARGETS cpc_test_images)
