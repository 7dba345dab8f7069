# The benchmark runs the loop that the tests assemble with nasm, on the core
# and, when it is installed, on libx86emu.
if(TARGET i86_programs)
  add_dependencies(bench_i86_bench i86_programs)
  target_compile_definitions(bench_i86_bench PRIVATE ORVO_I86_PROGRAMS="${I86_PROGRAM_DIR}")
else()
  target_compile_definitions(bench_i86_bench PRIVATE ORVO_I86_PROGRAMS="")
endif()
if(ORVO_X86EMU_LIBRARY)
  target_link_libraries(bench_i86_bench PRIVATE "${ORVO_X86EMU_LIBRARY}")
  target_compile_definitions(bench_i86_bench PRIVATE ORVO_HAVE_X86EMU=1)
endif()
