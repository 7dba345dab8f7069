# The system tests' stand-in ROMs and images (tests/systems/*/roms.cmake),
# assembled and written at build time for the tests, sysrun, the benchmarks
# and the cartridge fuzzer. Each file appends its target to
# ORVO_TEST_ROM_TARGETS.
set(ORVO_TEST_ROM_TARGETS "")
file(GLOB orvo_test_rom_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/systems/*/roms.cmake")
foreach(f ${orvo_test_rom_files})
  include("${f}")
endforeach()
