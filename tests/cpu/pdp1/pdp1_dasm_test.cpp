// The PDP-1 disassembler's texts (octal, upper case), with the indirect chains
// it resolves through memory and its bound on a chain that loops.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "cpu/pdp1/pdp1_dasm.h"
#include "cpu/pdp1/test_machine.h"

namespace {

struct Case {
  uint32_t word;
  const char* text;
};

// clang-format off
const Case cases[] = {
    {0000000, "ILLEGAL"},
    {0120000, "ILLEGAL"},
    {0300000, "ILLEGAL"},          // octal 30 has no text of its own
    {0020123, "AND (0000123)"},
    {0100100, "XCT (0000100)"},
    {0210200, "LAC (0000300)"},    // 200 holds 300, i clear: the final address
    {0250201, "DAC 0000300  "},    // 201 -> i 202 -> 300
    {0240200, "DAC 0000200  "},
    {0170200, "JDA 0000200  "},    // never walks, even through a word with i
    {0160000, "CAL         "},
    {0710005, "LAW 0000005 i"},
    {0720033, "IOT 0720033"},
    {0661777, "RAL 011"},          // nine count bits: 9 in two octal digits
    {0675003, "SAR 002"},
    {0660777, "SKP ???"},
    {0640110, "SZA SZS 010 "},
    {0650100, "SZA  i"},
    {0641007, "SZO SZF 07 "},
    {0640000, ""},
    {0760007, "CLF 07 "},
    {0760017, "STF 07 "},
    {0760000, "NOP "},
    {0761600, "CMA HLT "},         // octal 200 adds no text
    {0766100, "CLI LAT LAP "},
    {0610202, "JMP 0000202   i"},  // a chain that loops: bounded, ends with " i"
};
// clang-format on

TEST(Pdp1Dasm, Texts) {
  Pdp1TestMachine tm;
  tm[0200] = 0000300;
  tm[0201] = 0010202;
  tm[0202] = 0010202;  // points at itself (i set)
  for (const Case& c : cases) {
    tm[0100] = c.word;
    if (c.word == 0250201) tm[0202] = 0000300;
    if (c.word == 0610202) tm[0202] = 0010202;
    char text[PDP1DASM_TEXT_SIZE];
    EXPECT_EQ(pdp1dasm_disassemble(text, 0100), 1u);
    EXPECT_STREQ(text, c.text) << std::oct << c.word;
  }
}

}  // namespace
