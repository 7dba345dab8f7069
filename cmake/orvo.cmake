# orvo_layer(NAME DIR [RECURSE] [OBJECT] [EXCLUDE regex...]): a library of
# every .cpp under DIR. New source files are picked up at the next build
# without editing any list. Every layer sees the tree from its root, so an
# include line names the layer it reaches into: "core/memory.h".
function(orvo_layer name dir)
  cmake_parse_arguments(L "RECURSE;OBJECT" "" "EXCLUDE" ${ARGN})
  if(L_RECURSE)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  else()
    file(GLOB srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  endif()
  foreach(ex ${L_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "${ex}")
  endforeach()
  if(NOT srcs)
    set(srcs "${CMAKE_SOURCE_DIR}/cmake/empty.cpp")
  endif()
  if(L_OBJECT)
    add_library(${name} OBJECT ${srcs})
  else()
    add_library(${name} STATIC ${srcs})
  endif()
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
endfunction()

# orvo_test_program(NAME SOURCES... LINK libs...): one GoogleTest program whose
# tests are discovered into CTest. A parameterised case is named by its suite's
# name generator alone: CMake's "pretty values" would append the printed
# parameter, raw object bytes for a struct, to every named case.
function(orvo_test_program name)
  cmake_parse_arguments(T "" "" "SOURCES;LINK" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LINK} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  target_compile_definitions(${name} PRIVATE ORVO_TESTDATA="${ORVO_TESTDATA}"
                                              ORVO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES TIMEOUT 600)
endfunction()

# orvo_test_dir(DIR [LINK libs...]): every *_test.cpp in DIR (and its
# *_fixture.cpp helpers) becomes one test program named after the directory,
# linked with the whole program unless LINK names less.
function(orvo_test_dir dir)
  cmake_parse_arguments(T "" "" "LINK" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS "${dir}/*_test.cpp")
  if(NOT srcs)
    return()
  endif()
  file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}/tests" "${dir}")
  string(REPLACE "/" "_" tname "${rel}")
  file(GLOB helpers CONFIGURE_DEPENDS "${dir}/*_fixture.cpp")
  if(NOT T_LINK)
    set(T_LINK orvo_all)
  endif()
  orvo_test_program(test_${tname} SOURCES ${srcs} ${helpers} LINK ${T_LINK})
endfunction()

# orvo_assemble(OUTPUT file SOURCE src [ASSEMBLER prog] [INCLUDE dir]
#               [DEPENDS files...] COMMENT text): the rule that assembles SRC
# into FILE, `prog [-I dir] -o FILE SRC` (z80asm unless ASSEMBLER names
# another), making FILE's folder first. It is rebuilt when SRC or one of
# DEPENDS (the files SRC includes) changes.
function(orvo_assemble)
  cmake_parse_arguments(A "" "OUTPUT;SOURCE;ASSEMBLER;INCLUDE;COMMENT" "DEPENDS" ${ARGN})
  if(NOT A_ASSEMBLER)
    find_program(Z80ASM z80asm REQUIRED)
    set(A_ASSEMBLER "${Z80ASM}")
  endif()
  set(include "")
  if(A_INCLUDE)
    set(include -I "${A_INCLUDE}")
  endif()
  get_filename_component(dir "${A_OUTPUT}" DIRECTORY)
  add_custom_command(
    OUTPUT "${A_OUTPUT}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${dir}"
    COMMAND ${A_ASSEMBLER} ${include} -o "${A_OUTPUT}" "${A_SOURCE}"
    DEPENDS "${A_SOURCE}" ${A_DEPENDS}
    COMMENT "${A_COMMENT}")
endfunction()

# A Z80 system's own test material (tests/systems/<name>/): <name>_rom.asm
# and <name>_cmd.asm assembled with z80asm, and <name>_make_images.cpp, run
# at build time, writing the ROM folder build/tests/<name>_roms from them.
# Sets <NAME>_ROM_BIN, <NAME>_CMD_BIN and <NAME>_ROM_DIR; the target
# <name>_test_images makes the folder (for the tests, sysrun, the benchmarks
# and the cartridge fuzzer).
function(orvo_z80_test_images name dir)
  string(TOUPPER "${name}" upper)
  set(bin "${CMAKE_BINARY_DIR}/tests/${name}")
  foreach(part rom cmd)
    orvo_assemble(OUTPUT "${bin}/${name}_${part}.bin" SOURCE "${dir}/${name}_${part}.asm"
                  COMMENT "Assembling the ${name} test ${part}")
  endforeach()
  add_executable(${name}_make_images "${dir}/${name}_make_images.cpp")
  target_include_directories(${name}_make_images PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  set(rom_dir "${CMAKE_BINARY_DIR}/tests/${name}_roms")
  set(${upper}_ROM_DIR "${rom_dir}" CACHE INTERNAL "The ${name} test ROMs and images")
  set(${upper}_ROM_BIN "${bin}/${name}_rom.bin" CACHE INTERNAL "The ${name} test ROM")
  set(${upper}_CMD_BIN "${bin}/${name}_cmd.bin" CACHE INTERNAL "The ${name} test program")
  add_custom_command(
    OUTPUT "${rom_dir}/${name}/${name}.rom"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${rom_dir}/${name}"
    COMMAND ${name}_make_images "${rom_dir}" "${bin}/${name}_rom.bin" "${bin}/${name}_cmd.bin"
    DEPENDS ${name}_make_images "${bin}/${name}_rom.bin" "${bin}/${name}_cmd.bin" "${dir}/${name}_images.h"
    COMMENT "Writing the ${name} test ROMs and images")
  add_custom_target(${name}_test_images DEPENDS "${rom_dir}/${name}/${name}.rom")
endfunction()

# The test program of a Z80 system's folder (test_systems_<name>) on the
# material of orvo_z80_test_images: built after it, given its paths.
function(orvo_z80_test_links name)
  string(TOUPPER "${name}" upper)
  add_dependencies(test_systems_${name} ${name}_test_images)
  target_link_libraries(test_systems_${name} PRIVATE orvo_test_harness)
  target_compile_definitions(test_systems_${name} PRIVATE ${upper}_ROM_BIN="${${upper}_ROM_BIN}"
                             ${upper}_CMD_BIN="${${upper}_CMD_BIN}" ${upper}_ROM_DIR="${${upper}_ROM_DIR}")
endfunction()
