# The test program comes from roms.cmake beside this file.
add_dependencies(test_systems_vtech vz_test_program)
target_link_libraries(test_systems_vtech PRIVATE orvo_test_harness)
target_compile_definitions(test_systems_vtech PRIVATE VZ_PROGRAM="${vz_program}")

# The VZ200 in a real X11 window under Xvfb (skipped when there is none).
add_test(NAME vz200_window_xvfb
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/platform/xvfb_test.sh $<TARGET_FILE:test_systems_vtech>
                 VzWindow.RunsInAWindowUnderXvfb)
set_tests_properties(vz200_window_xvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)
