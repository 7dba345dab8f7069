# The Commodore systems' test settings, sysrun tests and window runs, one file a
# system (their ROMs: roms.cmake).
include("${CMAKE_CURRENT_LIST_DIR}/vic20.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/c16.cmake")
