# The test HuCard, assembled with ca65 (Debian cc65) from tests/systems/pce/hucard
# into <build>/tests/pce_cards/test.pce (PCE_CARD_DIR).
find_program(CA65 ca65 REQUIRED)
find_program(LD65 ld65 REQUIRED)
set(pce_card_src "${CMAKE_CURRENT_LIST_DIR}/hucard")
set(PCE_CARD_DIR "${CMAKE_BINARY_DIR}/tests/pce_cards" CACHE INTERNAL "Assembled test HuCards")
add_custom_command(
  OUTPUT "${PCE_CARD_DIR}/test.pce"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${PCE_CARD_DIR}"
  COMMAND ${CA65} --cpu huc6280 -o "${PCE_CARD_DIR}/test.o" "${pce_card_src}/test.s"
  COMMAND ${LD65} -C "${pce_card_src}/hucard.cfg" -o "${PCE_CARD_DIR}/test.pce" "${PCE_CARD_DIR}/test.o"
  DEPENDS "${pce_card_src}/test.s" "${pce_card_src}/hucard.cfg"
  COMMENT "Assembling the PC-Engine test HuCard")
add_custom_target(pce_test_card DEPENDS "${PCE_CARD_DIR}/test.pce")
list(APPEND ORVO_TEST_ROM_TARGETS pce_test_card)
