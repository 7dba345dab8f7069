# The core's own test programs and the benchmark's loop, assembled with nasm
# (Debian nasm, "cpu 186") into flat images loaded at 1000:0100. The tests
# run them also on Debian's libx86emu, as a peer, when it is installed.
find_program(NASM nasm REQUIRED)
set(I86_PROGRAM_DIR "${CMAKE_BINARY_DIR}/tests/i86_programs" CACHE INTERNAL "")
set(i86_programs "")
foreach(name strings frames arith bound bench_loop)
  set(src "${CMAKE_CURRENT_LIST_DIR}/programs/${name}.asm")
  set(out "${I86_PROGRAM_DIR}/${name}.bin")
  add_custom_command(
    OUTPUT "${out}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${I86_PROGRAM_DIR}"
    COMMAND ${NASM} -f bin -o "${out}" "${src}"
    DEPENDS "${src}"
    COMMENT "Assembling ${name}.asm")
  list(APPEND i86_programs "${out}")
endforeach()
add_custom_target(i86_programs DEPENDS ${i86_programs})
add_dependencies(test_cpu_i86 i86_programs)
target_compile_definitions(test_cpu_i86 PRIVATE ORVO_I86_PROGRAMS="${I86_PROGRAM_DIR}")

find_library(X86EMU_LIBRARY x86emu)
find_path(X86EMU_INCLUDE_DIR x86emu.h)
if(X86EMU_LIBRARY AND X86EMU_INCLUDE_DIR)
  set(ORVO_X86EMU_LIBRARY "${X86EMU_LIBRARY}" CACHE INTERNAL "")
  target_link_libraries(test_cpu_i86 PRIVATE "${X86EMU_LIBRARY}")
  target_compile_definitions(test_cpu_i86 PRIVATE ORVO_HAVE_X86EMU=1)
else()
  set(ORVO_X86EMU_LIBRARY "" CACHE INTERNAL "")
  message(STATUS "libx86emu not found: the 8086 programs run without their peer")
endif()
