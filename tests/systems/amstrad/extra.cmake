# The CPC test program, ROMs and snapshots come from roms.cmake beside this file.
add_dependencies(test_systems_amstrad cpc_test_images)
target_link_libraries(test_systems_amstrad PRIVATE orvo_test_harness)
target_compile_definitions(test_systems_amstrad PRIVATE CPC_PROGRAM="${cpc_program}" CPC_DIAG_ROM="${cpc_diag_rom}"
                           CPC_ROM_DIR="${CPC_ROM_DIR}")

# sysrun: the diagnostics' SUCCESS screen on both machines; the snapshots'
# picture (golden), with A held from frame 80 on: keyboard row 8 in RAM reads DFh,
# the program's marker 5Ah; a short snapshot is refused.
if(EXISTS "${cpc_diag_rom}")  # the diagnostics only where the shared test material is
  foreach(system_crc cpc6128:58B81F64 kccomp:0B0278B0)
    string(REPLACE ":" ";" pair "${system_crc}")
    list(GET pair 0 system)
    list(GET pair 1 crc)
    add_test(NAME sysrun_${system} COMMAND sysrun ${system} --rompath ${CPC_ROM_DIR} --frames 1000)
    set_tests_properties(sysrun_${system} PROPERTIES TIMEOUT 60
                         PASS_REGULAR_EXPRESSION "^frames 1000\nframe crc32 ${crc}\n$")
  endforeach()
endif()
foreach(system_sna cpc6128:own.sna kccomp:own128.sna)
  string(REPLACE ":" ";" pair "${system_sna}")
  list(GET pair 0 system)
  list(GET pair 1 sna)
  add_test(NAME sysrun_${system}_sna
           COMMAND sysrun ${system} ${sna} --rompath ${CPC_ROM_DIR} --frames 100 --press 80:A:30
                   --peek 9007:2 --peek 9027:1)
  set_tests_properties(sysrun_${system}_sna PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION
                       "^frames 100\nframe crc32 8BA2BC12\npeek 9007: ff df\npeek 9027: 5a\n$")
endforeach()
add_test(NAME sysrun_cpc6128_short_sna
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/harness/sysrun_fails.sh 1 "short.sna: a snapshot shorter than its 64 KB"
                 $<TARGET_FILE:sysrun> cpc6128 short.sna --rompath ${CPC_ROM_DIR})
set_tests_properties(sysrun_cpc6128_short_sna PROPERTIES TIMEOUT 60)

# The CPC in a real X11 window under Xvfb (skipped when there is none).
add_test(NAME cpc_window_xvfb
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/platform/xvfb_test.sh $<TARGET_FILE:test_systems_amstrad>
                 CpcWindow.RunsInAWindowUnderXvfb)
set_tests_properties(cpc_window_xvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
