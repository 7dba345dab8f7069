# The Kaypro benchmark reads the CP/M 2.2 system image in place.
target_compile_definitions(bench_kaypro_bench PRIVATE KAYPRO_CPM_SYS="${ORVO_TESTDATA}/programs/cpm22/cpm62k.sys")
