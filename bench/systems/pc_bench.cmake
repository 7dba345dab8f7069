# The PC benchmark boots the test floppy the tests write (GLaBIOS, the font).
if(TARGET pc_test_images)
  add_dependencies(bench_pc_bench pc_test_images)
  target_compile_definitions(bench_pc_bench PRIVATE PC_ROM_DIR="${PC_ROM_DIR}")
endif()
