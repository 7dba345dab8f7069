# The core's tests link the core, the CPU table they take their constants
# from, the file layer and the headless host: no SDL2, no Allegro, no layer
# above. The test core_links_no_host_library keeps it so.
add_library(orvo_headless_host OBJECT "${CMAKE_SOURCE_DIR}/tests/host/headless_config.cpp")
target_include_directories(orvo_headless_host PRIVATE "${CMAKE_SOURCE_DIR}")
file(GLOB core_tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*_test.cpp" "${CMAKE_CURRENT_LIST_DIR}/*_fixture.cpp")
orvo_test_program(test_core SOURCES ${core_tests} $<TARGET_OBJECTS:orvo_host_files> $<TARGET_OBJECTS:orvo_headless_host>
                  LINK orvo_cpu orvo_formats orvo_core)
add_test(NAME core_links_no_host_library
         COMMAND sh -c "! ldd \"$1\" | grep -Ei 'sdl|alleg'" sh $<TARGET_FILE:test_core>)
