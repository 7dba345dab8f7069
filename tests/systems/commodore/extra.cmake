# The Commodore systems' test ROMs, sysrun tests and window runs, one file a system.
include("${CMAKE_CURRENT_LIST_DIR}/vic20.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/c16.cmake")
