# The whole-machine Astrocade benchmark runs the test ROMs that the tests assemble.
if(TARGET astrocde_test_roms)
  add_dependencies(bench_astrocde_bench astrocde_test_roms)
endif()
target_compile_definitions(bench_astrocde_bench PRIVATE ORVO_ASTROCDE_ROMS="${CMAKE_BINARY_DIR}/tests/astrocde_roms")
