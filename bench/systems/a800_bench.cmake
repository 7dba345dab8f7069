# The a800 benchmark runs AltirraOS with Altirra BASIC from the shared test
# data when it is there (linked under the names the ROM list and the loader
# ask for, in the build tree), and the tests' stand-in OS and cartridge.
set(a800_altirra "")
if(EXISTS "${ORVO_TESTDATA}/roms/altirra-roms/altirraos-800.rom")
  set(a800_altirra "${CMAKE_BINARY_DIR}/bench/altirra_roms")
  file(MAKE_DIRECTORY "${a800_altirra}/a800")
  file(CREATE_LINK "${ORVO_TESTDATA}/roms/altirra-roms/altirraos-800.rom" "${a800_altirra}/a800/atariosb.rom"
       SYMBOLIC)
  file(CREATE_LINK "${ORVO_TESTDATA}/roms/altirra-roms/atbasic.rom" "${a800_altirra}/a800/basic.rom" SYMBOLIC)
endif()
target_compile_definitions(bench_a800_bench PRIVATE ORVO_A800_ALTIRRA="${a800_altirra}")
if(TARGET atari_test_roms)
  target_compile_definitions(bench_a800_bench PRIVATE ORVO_ATARI_ROMS="${ATARI_ROM_DIR}")
  add_dependencies(bench_a800_bench atari_test_roms)
else()
  target_compile_definitions(bench_a800_bench PRIVATE ORVO_ATARI_ROMS="")
endif()
