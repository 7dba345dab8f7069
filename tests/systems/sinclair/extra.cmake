# The test snapshot's program comes from roms.cmake beside this file.
add_dependencies(test_systems_sinclair spectrum_test_program)
target_link_libraries(test_systems_sinclair PRIVATE orvo_test_harness)
set(opense_rom "${ORVO_TESTDATA}/roms/opense-basic/opense.rom")
target_compile_definitions(test_systems_sinclair PRIVATE SPECTRUM_PROGRAM="${spectrum_program}"
                           OPENSE_ROM="${opense_rom}")

# sysrun: OpenSE BASIC's start-up screen, through a ROM directory whose
# spectrum/spectrum.rom is a link to the shared ROM; only where the shared
# test material is present (the gtest cases skip themselves without it).
if(EXISTS "${opense_rom}")
  set(spectrum_roms "${CMAKE_BINARY_DIR}/tests/spectrum/roms")
  add_test(NAME sysrun_spectrum_rom_link
           COMMAND ${CMAKE_COMMAND} -E create_symlink "${opense_rom}" "${spectrum_roms}/spectrum/spectrum.rom")
  add_test(NAME sysrun_spectrum_rom_dir COMMAND ${CMAKE_COMMAND} -E make_directory "${spectrum_roms}/spectrum")
  set_tests_properties(sysrun_spectrum_rom_dir PROPERTIES FIXTURES_SETUP spectrum_roms_dir)
  set_tests_properties(sysrun_spectrum_rom_link PROPERTIES FIXTURES_SETUP spectrum_roms FIXTURES_REQUIRED spectrum_roms_dir)
  add_test(NAME sysrun_spectrum COMMAND sysrun spectrum --rompath "${spectrum_roms}" --frames 150)
  set_tests_properties(sysrun_spectrum PROPERTIES TIMEOUT 60 FIXTURES_REQUIRED spectrum_roms
                       PASS_REGULAR_EXPRESSION "^frames 150\nframe crc32 19062B2B\n$")
  add_test(NAME sysrun_spectrum_short_sna
           COMMAND sh ${CMAKE_SOURCE_DIR}/tests/harness/sysrun_fails.sh 1 "not a 48K snapshot"
                   $<TARGET_FILE:sysrun> spectrum ${CMAKE_CURRENT_LIST_DIR}/sna_program.asm --rompath "${spectrum_roms}")
  set_tests_properties(sysrun_spectrum_short_sna PROPERTIES TIMEOUT 60 FIXTURES_REQUIRED spectrum_roms)
endif()

# The Spectrum in a real X11 window under Xvfb (skipped when there is none).
add_test(NAME spectrum_window_xvfb
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/platform/xvfb_test.sh $<TARGET_FILE:test_systems_sinclair>
                 SpectrumWindow.BootsInAWindowUnderXvfb)
set_tests_properties(spectrum_window_xvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)
