# The CP/M 2.2 command processor and BDOS are read in place from the shared
# test data; the font and the disk images are the tests' own.
set(kaypro_cpm_dir "${ORVO_TESTDATA}/programs/cpm22")
target_link_libraries(test_systems_kaypro PRIVATE orvo_test_harness)
target_compile_definitions(test_systems_kaypro PRIVATE KAYPRO_CPM_DIR="${kaypro_cpm_dir}"
                                                       KAYPRO_CPM_SYS="${kaypro_cpm_dir}/cpm62k.sys")

# The ROM folder of sysrun and the benchmark: font, system image, a disk.
add_executable(kaypro_test_roms "${CMAKE_CURRENT_LIST_DIR}/write_roms.cpp")
target_include_directories(kaypro_test_roms PRIVATE "${CMAKE_SOURCE_DIR}/tests")
target_compile_definitions(kaypro_test_roms PRIVATE KAYPRO_CPM_SYS="${kaypro_cpm_dir}/cpm62k.sys")
set(kaypro_rom_dir "${CMAKE_BINARY_DIR}/tests/kaypro_roms")

if(EXISTS "${kaypro_cpm_dir}/cpm62k.sys")
  add_test(NAME sysrun_kaypro_roms COMMAND kaypro_test_roms "${kaypro_rom_dir}")
  set_tests_properties(sysrun_kaypro_roms PROPERTIES FIXTURES_SETUP kaypro_roms)
  # sysrun: the cold boot to A>, then DIR typed lists the disk's file; the
  # frame of the listing and the prompt's line in the screen's memory.
  add_test(NAME sysrun_kaypro
           COMMAND sysrun kaypro a.dsk --rompath "${kaypro_rom_dir}" --frames 80 --press 30:D:2 --press 34:I:2
                   --press 38:R:2 --press 42:ENTER:2)
  set_tests_properties(sysrun_kaypro PROPERTIES TIMEOUT 60 FIXTURES_REQUIRED kaypro_roms
                       PASS_REGULAR_EXPRESSION "^frames 80\nframe crc32 EE61506B\n$")

  # The Kaypro in a real X11 window under Xvfb (skipped when there is none).
  add_test(NAME kaypro_window_xvfb
           COMMAND sh ${CMAKE_SOURCE_DIR}/tests/platform/xvfb_test.sh $<TARGET_FILE:test_systems_kaypro>
                   KayproWindow.RunsInAWindowUnderXvfb)
  set_tests_properties(kaypro_window_xvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)
endif()
