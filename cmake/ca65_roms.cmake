# orvo_ca65_roms(<list variable> <output directory> <source directory> <builds>...)
# Assembles test ROMs of our own 6502 sources with ca65 and links them with
# ld65; each build is "output:source:linker configuration[:assembler option]",
# the output path relative to the output directory. The variable receives the
# output files.
find_program(CA65 ca65 REQUIRED)
find_program(LD65 ld65 REQUIRED)
function(orvo_ca65_roms out_var out_dir src_dir)
  set(made "")
  foreach(build ${ARGN})
    string(REPLACE ":" ";" build "${build}")
    list(GET build 0 out)
    list(GET build 1 src)
    list(GET build 2 cfg)
    set(defs "")
    list(LENGTH build fields)
    if(fields GREATER 3)
      list(GET build 3 defs)
    endif()
    get_filename_component(dir "${out_dir}/${out}" DIRECTORY)
    add_custom_command(
      OUTPUT "${out_dir}/${out}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${dir}"
      COMMAND ${CA65} ${defs} -o "${out_dir}/${out}.o" "${src_dir}/${src}"
      COMMAND ${LD65} -C "${src_dir}/${cfg}" -o "${out_dir}/${out}" "${out_dir}/${out}.o"
      COMMAND ${CMAKE_COMMAND} -E remove "${out_dir}/${out}.o"
      DEPENDS "${src_dir}/${src}" "${src_dir}/${cfg}"
      COMMENT "Assembling ${out}")
    list(APPEND made "${out_dir}/${out}")
  endforeach()
  set(${out_var} ${made} PARENT_SCOPE)
endfunction()
