# The CP/M 2.2 command processor and BDOS are read in place from the shared
# test data; the font and the disk images are the tests' own.
set(kaypro_cpm_dir "/work/shared/testdata/programs/cpm22")
target_link_libraries(test_systems_kaypro PRIVATE orvo_test_harness)
target_compile_definitions(test_systems_kaypro PRIVATE KAYPRO_CPM_DIR="${kaypro_cpm_dir}"
                                                       KAYPRO_CPM_SYS="${kaypro_cpm_dir}/cpm62k.sys")
