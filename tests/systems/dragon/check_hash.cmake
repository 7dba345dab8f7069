# cmake -DIMAGE=FILE -DSHA256=HASH -P check_hash.cmake: fails unless FILE's
# SHA-256 is HASH.
file(SHA256 "${IMAGE}" got)
if(NOT got STREQUAL SHA256)
  message(FATAL_ERROR "${IMAGE}: SHA-256 ${got}, expected ${SHA256}")
endif()
