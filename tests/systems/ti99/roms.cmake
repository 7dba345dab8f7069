# The stand-in TI-99/4A ROMs, cartridge and disk image are word arrays in
# ti99_stub_fixture.cpp; the tests write them into each run's directory, and
# ti99_stub_files writes them at build time into a ROM directory laid out as
# the file layer searches it (ti99_roms/ti994a/...) for the sysrun test, the
# window test and the benchmark.
add_executable(ti99_stub_files "${CMAKE_CURRENT_LIST_DIR}/ti99_stub_files.cpp"
                               "${CMAKE_CURRENT_LIST_DIR}/ti99_stub_fixture.cpp")
set(TI99_ROM_DIR "${CMAKE_BINARY_DIR}/tests/ti99_roms" CACHE INTERNAL "The stand-in TI-99/4A ROMs")
set(ti99_files "")
foreach(f 994arom.bin disk.bin 994agrom.bin spchrom.bin testg.bin testc.bin testd.bin test.dsk)
  list(APPEND ti99_files "${TI99_ROM_DIR}/ti994a/${f}")
endforeach()
add_custom_command(OUTPUT ${ti99_files}
                   COMMAND ti99_stub_files "${TI99_ROM_DIR}"
                   DEPENDS ti99_stub_files
                   COMMENT "Writing the stand-in TI-99/4A ROMs")
add_custom_target(ti99_test_roms DEPENDS ${ti99_files})
list(APPEND ORVO_TEST_ROM_TARGETS ti99_test_roms)
