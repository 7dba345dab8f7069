// The opcode-information table of the 680x0 disassembler and the 65,536-entry
// lookup built from it on first use.
//
// Legend: row number; formatter with its format text and the size code of
// its operands (0 byte, 1 word, 2 long); mask and match of the opcode bits;
// the set of addressing modes allowed in the EA field (bits 5-0) as
// M68KDASM_EA_* bits, 0 for no test. Sets used: fff all, bff all but An,
// bf8 data alterable, ff8 alterable, 3f8 memory alterable, 27b control,
// 2f8 control alterable and -(An), 37b control and (An)+, 37f the same and
// immediate, a78 Dn or control alterable, a7b Dn or control, bfb data but
// immediate. The rows are in alphabetical order; the build sorts a copy.
#include <algorithm>
#include <array>
#include <bit>

#include "cpu/m68kdasm/m68kdasm_formatters.h"

using namespace m68kdasm;

// clang-format off
constexpr M68kDasmOpcodeRow m68kdasm_opcode_rows[M68KDASM_ROW_COUNT + 1] = {
  /*   0 */ {opcode_word<"dc.w    $%04x; opcode 1010">,              0xf000, 0xa000, 0x000},
  /*   1 */ {opcode_word<"dc.w    $%04x; opcode 1111">,              0xf000, 0xf000, 0x000},
  /*   2 */ {regs_yx<"abcd    D%d, D%d">,                            0xf1f8, 0xc100, 0x000},
  /*   3 */ {regs_yx<"abcd    -(A%d), -(A%d)">,                      0xf1f8, 0xc108, 0x000},
  /*   4 */ {ea_x<"add.b   %s, D%d", 0>,                             0xf1c0, 0xd000, 0xbff},
  /*   5 */ {ea_x<"add.w   %s, D%d", 1>,                             0xf1c0, 0xd040, 0xfff},
  /*   6 */ {ea_x<"add.l   %s, D%d", 2>,                             0xf1c0, 0xd080, 0xfff},
  /*   7 */ {x_ea<"add.b   D%d, %s", 0>,                             0xf1c0, 0xd100, 0x3f8},
  /*   8 */ {x_ea<"add.w   D%d, %s", 1>,                             0xf1c0, 0xd140, 0x3f8},
  /*   9 */ {x_ea<"add.l   D%d, %s", 2>,                             0xf1c0, 0xd180, 0x3f8},
  /*  10 */ {ea_x<"adda.w  %s, A%d", 1>,                             0xf1c0, 0xd0c0, 0xfff},
  /*  11 */ {ea_x<"adda.l  %s, A%d", 2>,                             0xf1c0, 0xd1c0, 0xfff},
  /*  12 */ {simm_ea<"addi.b  %s, %s", 0>,                           0xffc0, 0x0600, 0xbf8},
  /*  13 */ {simm_ea<"addi.w  %s, %s", 1>,                           0xffc0, 0x0640, 0xbf8},
  /*  14 */ {simm_ea<"addi.l  %s, %s", 2>,                           0xffc0, 0x0680, 0xbf8},
  /*  15 */ {quick_ea<"addq.b  #%d, %s", 0>,                         0xf1c0, 0x5000, 0xbf8},
  /*  16 */ {quick_ea<"addq.w  #%d, %s", 1>,                         0xf1c0, 0x5040, 0xff8},
  /*  17 */ {quick_ea<"addq.l  #%d, %s", 2>,                         0xf1c0, 0x5080, 0xff8},
  /*  18 */ {regs_yx<"addx.b  D%d, D%d">,                            0xf1f8, 0xd100, 0x000},
  /*  19 */ {regs_yx<"addx.w  D%d, D%d">,                            0xf1f8, 0xd140, 0x000},
  /*  20 */ {regs_yx<"addx.l  D%d, D%d">,                            0xf1f8, 0xd180, 0x000},
  /*  21 */ {regs_yx<"addx.b  -(A%d), -(A%d)">,                      0xf1f8, 0xd108, 0x000},
  /*  22 */ {regs_yx<"addx.w  -(A%d), -(A%d)">,                      0xf1f8, 0xd148, 0x000},
  /*  23 */ {regs_yx<"addx.l  -(A%d), -(A%d)">,                      0xf1f8, 0xd188, 0x000},
  /*  24 */ {ea_x<"and.b   %s, D%d", 0>,                             0xf1c0, 0xc000, 0xbff},
  /*  25 */ {ea_x<"and.w   %s, D%d", 1>,                             0xf1c0, 0xc040, 0xbff},
  /*  26 */ {ea_x<"and.l   %s, D%d", 2>,                             0xf1c0, 0xc080, 0xbff},
  /*  27 */ {x_ea<"and.b   D%d, %s", 0>,                             0xf1c0, 0xc100, 0x3f8},
  /*  28 */ {x_ea<"and.w   D%d, %s", 1>,                             0xf1c0, 0xc140, 0x3f8},
  /*  29 */ {x_ea<"and.l   D%d, %s", 2>,                             0xf1c0, 0xc180, 0x3f8},
  /*  30 */ {uimm<"andi    %s, CCR", 0>,                             0xffff, 0x023c, 0x000},
  /*  31 */ {uimm<"andi    %s, SR", 1>,                              0xffff, 0x027c, 0x000},
  /*  32 */ {uimm_ea<"andi.b  %s, %s", 0>,                           0xffc0, 0x0200, 0xbf8},
  /*  33 */ {uimm_ea<"andi.w  %s, %s", 1>,                           0xffc0, 0x0240, 0xbf8},
  /*  34 */ {uimm_ea<"andi.l  %s, %s", 2>,                           0xffc0, 0x0280, 0xbf8},
  /*  35 */ {quick_y<"asr.b   #%d, D%d">,                            0xf1f8, 0xe000, 0x000},
  /*  36 */ {quick_y<"asr.w   #%d, D%d">,                            0xf1f8, 0xe040, 0x000},
  /*  37 */ {quick_y<"asr.l   #%d, D%d">,                            0xf1f8, 0xe080, 0x000},
  /*  38 */ {regs_xy<"asr.b   D%d, D%d">,                            0xf1f8, 0xe020, 0x000},
  /*  39 */ {regs_xy<"asr.w   D%d, D%d">,                            0xf1f8, 0xe060, 0x000},
  /*  40 */ {regs_xy<"asr.l   D%d, D%d">,                            0xf1f8, 0xe0a0, 0x000},
  /*  41 */ {ea_only<"asr.w   %s", 1>,                               0xffc0, 0xe0c0, 0x3f8},
  /*  42 */ {quick_y<"asl.b   #%d, D%d">,                            0xf1f8, 0xe100, 0x000},
  /*  43 */ {quick_y<"asl.w   #%d, D%d">,                            0xf1f8, 0xe140, 0x000},
  /*  44 */ {quick_y<"asl.l   #%d, D%d">,                            0xf1f8, 0xe180, 0x000},
  /*  45 */ {regs_xy<"asl.b   D%d, D%d">,                            0xf1f8, 0xe120, 0x000},
  /*  46 */ {regs_xy<"asl.w   D%d, D%d">,                            0xf1f8, 0xe160, 0x000},
  /*  47 */ {regs_xy<"asl.l   D%d, D%d">,                            0xf1f8, 0xe1a0, 0x000},
  /*  48 */ {ea_only<"asl.w   %s", 1>,                               0xffc0, 0xe1c0, 0x3f8},
  /*  49 */ {branch8<"b%-2s     %x", true>,                          0xf000, 0x6000, 0x000},
  /*  50 */ {branch16<"b%-2s     %x", true>,                         0xf0ff, 0x6000, 0x000},
  /*  51 */ {branch32<"b%-2s     %x; (2+)", true>,                   0xf0ff, 0x60ff, 0x000},
  /*  52 */ {x_ea<"bchg    D%d, %s", 0>,                             0xf1c0, 0x0140, 0xbf8},
  /*  53 */ {simm_ea<"bchg    %s, %s", 0>,                           0xffc0, 0x0840, 0xbf8},
  /*  54 */ {x_ea<"bclr    D%d, %s", 0>,                             0xf1c0, 0x0180, 0xbf8},
  /*  55 */ {simm_ea<"bclr    %s, %s", 0>,                           0xffc0, 0x0880, 0xbf8},
  /*  56 */ {bitfield<"bfchg   %s {%s:%s}; (2+)", false>,            0xffc0, 0xeac0, 0xa78},
  /*  57 */ {bitfield<"bfclr   %s {%s:%s}; (2+)", false>,            0xffc0, 0xecc0, 0xa78},
  /*  58 */ {bitfield<"bfexts  %s {%s:%s}, D%d; (2+)", true>,        0xffc0, 0xebc0, 0xa7b},
  /*  59 */ {bitfield<"bfextu  %s {%s:%s}, D%d; (2+)", true>,        0xffc0, 0xe9c0, 0xa7b},
  /*  60 */ {bitfield<"bfffo   %s {%s:%s}, D%d; (2+)", true>,        0xffc0, 0xedc0, 0xa7b},
  /*  61 */ {bitfield<"bfins   %s {%s:%s}, D%d; (2+)", true>,        0xffc0, 0xefc0, 0xa78},
  /*  62 */ {bitfield<"bfset   %s {%s:%s}; (2+)", false>,            0xffc0, 0xeec0, 0xa78},
  /*  63 */ {bitfield<"bftst   %s {%s:%s}; (2+)", false>,            0xffc0, 0xe8c0, 0xa7b},
  /*  64 */ {reg_y<"bkpt #%d; (1+)">,                                0xfff8, 0x4848, 0x000},
  /*  65 */ {branch8<"bra     %x", false>,                           0xff00, 0x6000, 0x000},
  /*  66 */ {branch16<"bra     %x", false>,                          0xffff, 0x6000, 0x000},
  /*  67 */ {branch32<"bra     %x; (2+)", false>,                    0xffff, 0x60ff, 0x000},
  /*  68 */ {x_ea<"bset    D%d, %s", 0>,                             0xf1c0, 0x01c0, 0xbf8},
  /*  69 */ {simm_ea<"bset    %s, %s", 0>,                           0xffc0, 0x08c0, 0xbf8},
  /*  70 */ {branch8<"bsr     %x", false>,                           0xff00, 0x6100, 0x000},
  /*  71 */ {branch16<"bsr     %x", false>,                          0xffff, 0x6100, 0x000},
  /*  72 */ {branch32<"bsr     %x; (2+)", false>,                    0xffff, 0x61ff, 0x000},
  /*  73 */ {x_ea<"btst    D%d, %s", 0>,                             0xf1c0, 0x0100, 0xbff},
  /*  74 */ {simm_ea<"btst    %s, %s", 0>,                           0xffc0, 0x0800, 0xbfb},
  /*  75 */ {uimm_ea<"callm   %s, %s; (2)", 0>,                      0xffc0, 0x06c0, 0x27b},
  /*  76 */ {cas<"cas.b   D%d, D%d, %s; (2+)", 0>,                   0xffc0, 0x0ac0, 0x3f8},
  /*  77 */ {cas<"cas.w   D%d, D%d, %s; (2+)", 1>,                   0xffc0, 0x0cc0, 0x3f8},
  /*  78 */ {cas<"cas.l   D%d, D%d, %s; (2+)", 2>,                   0xffc0, 0x0ec0, 0x3f8},
  /*  79 */ {cas2<"cas2.w  D%d:D%d:D%d:D%d, (%c%d):(%c%d); (2+)">,   0xffff, 0x0cfc, 0x000},
  /*  80 */ {cas2<"cas2.l  D%d:D%d:D%d:D%d, (%c%d):(%c%d); (2+)">,   0xffff, 0x0efc, 0x000},
  /*  81 */ {ea_x<"chk.w   %s, D%d", 1>,                             0xf1c0, 0x4180, 0xbff},
  /*  82 */ {ea_x<"chk.l   %s, D%d; (2+)", 2>,                       0xf1c0, 0x4100, 0xbff},
  /*  83 */ {chk2_cmp2<"%s.b  %s, %c%d; (2+)", 0>,                   0xffc0, 0x00c0, 0x27b},
  /*  84 */ {chk2_cmp2<"%s.w  %s, %c%d; (2+)", 1>,                   0xffc0, 0x02c0, 0x27b},
  /*  85 */ {chk2_cmp2<"%s.l  %s, %c%d; (2+)", 2>,                   0xffc0, 0x04c0, 0x27b},
  /*  86 */ {cache<"cinv (illegal scope); (4)", "cinvl   %d, (A%d); (4)",
                  "cinvp   %d, (A%d); (4)", "cinva   %d; (4)">,     0xff20, 0xf400, 0x000},
  /*  87 */ {ea_only<"clr.b   %s", 0>,                               0xffc0, 0x4200, 0xbf8},
  /*  88 */ {ea_only<"clr.w   %s", 1>,                               0xffc0, 0x4240, 0xbf8},
  /*  89 */ {ea_only<"clr.l   %s", 2>,                               0xffc0, 0x4280, 0xbf8},
  /*  90 */ {ea_x<"cmp.b   %s, D%d", 0>,                             0xf1c0, 0xb000, 0xbff},
  /*  91 */ {ea_x<"cmp.w   %s, D%d", 1>,                             0xf1c0, 0xb040, 0xfff},
  /*  92 */ {ea_x<"cmp.l   %s, D%d", 2>,                             0xf1c0, 0xb080, 0xfff},
  /*  93 */ {ea_x<"cmpa.w  %s, A%d", 1>,                             0xf1c0, 0xb0c0, 0xfff},
  /*  94 */ {ea_x<"cmpa.l  %s, A%d", 2>,                             0xf1c0, 0xb1c0, 0xfff},
  /*  95 */ {simm_ea<"cmpi.b  %s, %s", 0>,                           0xffc0, 0x0c00, 0xbf8},
  /*  96 */ {simm_ea<"cmpi.b  %s, %s; (2+)", 0>,                     0xffff, 0x0c3a, 0x000},
  /*  97 */ {simm_ea<"cmpi.b  %s, %s; (2+)", 0>,                     0xffff, 0x0c3b, 0x000},
  /*  98 */ {simm_ea<"cmpi.w  %s, %s", 1>,                           0xffc0, 0x0c40, 0xbf8},
  /*  99 */ {simm_ea<"cmpi.w  %s, %s; (2+)", 1>,                     0xffff, 0x0c7a, 0x000},
  /* 100 */ {simm_ea<"cmpi.w  %s, %s; (2+)", 1>,                     0xffff, 0x0c7b, 0x000},
  /* 101 */ {simm_ea<"cmpi.l  %s, %s", 2>,                           0xffc0, 0x0c80, 0xbf8},
  /* 102 */ {simm_ea<"cmpi.l  %s, %s; (2+)", 2>,                     0xffff, 0x0cba, 0x000},
  /* 103 */ {simm_ea<"cmpi.l  %s, %s; (2+)", 2>,                     0xffff, 0x0cbb, 0x000},
  /* 104 */ {regs_yx<"cmpm.b  (A%d)+, (A%d)+">,                      0xf1f8, 0xb108, 0x000},
  /* 105 */ {regs_yx<"cmpm.w  (A%d)+, (A%d)+">,                      0xf1f8, 0xb148, 0x000},
  /* 106 */ {regs_yx<"cmpm.l  (A%d)+, (A%d)+">,                      0xf1f8, 0xb188, 0x000},
  /* 107 */ {cp_branch<1>,                                           0xf1c0, 0xf080, 0x000},
  /* 108 */ {cp_branch<2>,                                           0xf1c0, 0xf0c0, 0x000},
  /* 109 */ {cp_dbcc,                                                0xf1f8, 0xf048, 0x000},
  /* 110 */ {cp_general,                                             0xf1c0, 0xf000, 0x000},
  /* 111 */ {cp_state<"%drestore %s; (2-3)">,                        0xf1c0, 0xf140, 0x37f},
  /* 112 */ {cp_state<"%dsave   %s; (2-3)">,                         0xf1c0, 0xf100, 0x2f8},
  /* 113 */ {cp_scc,                                                 0xf1c0, 0xf040, 0xbf8},
  /* 114 */ {cp_trapcc,                                              0xf1ff, 0xf07c, 0x000},
  /* 115 */ {cp_trapcc_imm<1>,                                       0xf1ff, 0xf07a, 0x000},
  /* 116 */ {cp_trapcc_imm<2>,                                       0xf1ff, 0xf07b, 0x000},
  /* 117 */ {cache<"cpush (illegal scope); (4)", "cpushl  %d, (A%d); (4)",
                  "cpushp  %d, (A%d); (4)", "cpusha  %d; (4)">,   0xff20, 0xf420, 0x000},
  /* 118 */ {dbcc,                                                   0xf0f8, 0x50c8, 0x000},
  /* 119 */ {dbra,                                                   0xfff8, 0x51c8, 0x000},
  /* 120 */ {ea_x<"divs.w  %s, D%d", 1>,                             0xf1c0, 0x81c0, 0xbff},
  /* 121 */ {ea_x<"divu.w  %s, D%d", 1>,                             0xf1c0, 0x80c0, 0xbff},
  /* 122 */ {divl,                                                   0xffc0, 0x4c40, 0xbff},
  /* 123 */ {x_ea<"eor.b   D%d, %s", 0>,                             0xf1c0, 0xb100, 0xbf8},
  /* 124 */ {x_ea<"eor.w   D%d, %s", 1>,                             0xf1c0, 0xb140, 0xbf8},
  /* 125 */ {x_ea<"eor.l   D%d, %s", 2>,                             0xf1c0, 0xb180, 0xbf8},
  /* 126 */ {uimm<"eori    %s, CCR", 0>,                             0xffff, 0x0a3c, 0x000},
  /* 127 */ {uimm<"eori    %s, SR", 1>,                              0xffff, 0x0a7c, 0x000},
  /* 128 */ {uimm_ea<"eori.b  %s, %s", 0>,                           0xffc0, 0x0a00, 0xbf8},
  /* 129 */ {uimm_ea<"eori.w  %s, %s", 1>,                           0xffc0, 0x0a40, 0xbf8},
  /* 130 */ {uimm_ea<"eori.l  %s, %s", 2>,                           0xffc0, 0x0a80, 0xbf8},
  /* 131 */ {regs_xy<"exg     D%d, D%d">,                            0xf1f8, 0xc140, 0x000},
  /* 132 */ {regs_xy<"exg     A%d, A%d">,                            0xf1f8, 0xc148, 0x000},
  /* 133 */ {regs_xy<"exg     D%d, A%d">,                            0xf1f8, 0xc188, 0x000},
  /* 134 */ {reg_y<"extb.l  D%d; (2+)">,                             0xfff8, 0x49c0, 0x000},
  /* 135 */ {reg_y<"ext.w   D%d">,                                   0xfff8, 0x4880, 0x000},
  /* 136 */ {reg_y<"ext.l   D%d">,                                   0xfff8, 0x48c0, 0x000},
  /* 137 */ {m68kdasm_fmt_illegal,                                   0xffff, 0x4afc, 0x000},
  /* 138 */ {ea_only<"jmp     %s", 2>,                               0xffc0, 0x4ec0, 0x27b},
  /* 139 */ {ea_only<"jsr     %s", 2>,                               0xffc0, 0x4e80, 0x27b},
  /* 140 */ {ea_x<"lea     %s, A%d", 2>,                             0xf1c0, 0x41c0, 0x27b},
  /* 141 */ {y_simm<"link    A%d, %s", 1>,                           0xfff8, 0x4e50, 0x000},
  /* 142 */ {y_simm<"link    A%d, %s; (2+)", 2>,                     0xfff8, 0x4808, 0x000},
  /* 143 */ {quick_y<"lsr.b   #%d, D%d">,                            0xf1f8, 0xe008, 0x000},
  /* 144 */ {quick_y<"lsr.w   #%d, D%d">,                            0xf1f8, 0xe048, 0x000},
  /* 145 */ {quick_y<"lsr.l   #%d, D%d">,                            0xf1f8, 0xe088, 0x000},
  /* 146 */ {regs_xy<"lsr.b   D%d, D%d">,                            0xf1f8, 0xe028, 0x000},
  /* 147 */ {regs_xy<"lsr.w   D%d, D%d">,                            0xf1f8, 0xe068, 0x000},
  /* 148 */ {regs_xy<"lsr.l   D%d, D%d">,                            0xf1f8, 0xe0a8, 0x000},
  /* 149 */ {ea_only<"lsr.w   %s", 1>,                               0xffc0, 0xe2c0, 0x3f8},
  /* 150 */ {quick_y<"lsl.b   #%d, D%d">,                            0xf1f8, 0xe108, 0x000},
  /* 151 */ {quick_y<"lsl.w   #%d, D%d">,                            0xf1f8, 0xe148, 0x000},
  /* 152 */ {quick_y<"lsl.l   #%d, D%d">,                            0xf1f8, 0xe188, 0x000},
  /* 153 */ {regs_xy<"lsl.b   D%d, D%d">,                            0xf1f8, 0xe128, 0x000},
  /* 154 */ {regs_xy<"lsl.w   D%d, D%d">,                            0xf1f8, 0xe168, 0x000},
  /* 155 */ {regs_xy<"lsl.l   D%d, D%d">,                            0xf1f8, 0xe1a8, 0x000},
  /* 156 */ {ea_only<"lsl.w   %s", 1>,                               0xffc0, 0xe3c0, 0x3f8},
  /* 157 */ {move<"move.b  %s, %s", 0>,                              0xf000, 0x1000, 0xbff},
  /* 158 */ {move<"move.w  %s, %s", 1>,                              0xf000, 0x3000, 0xfff},
  /* 159 */ {move<"move.l  %s, %s", 2>,                              0xf000, 0x2000, 0xfff},
  /* 160 */ {ea_x<"movea.w %s, A%d", 1>,                             0xf1c0, 0x3040, 0xfff},
  /* 161 */ {ea_x<"movea.l %s, A%d", 2>,                             0xf1c0, 0x2040, 0xfff},
  /* 162 */ {ea_only<"move    %s, CCR", 0>,                          0xffc0, 0x44c0, 0xbff},
  /* 163 */ {ea_only<"move    CCR, %s; (1+)", 0>,                    0xffc0, 0x42c0, 0xbf8},
  /* 164 */ {ea_only<"move    %s, SR", 1>,                           0xffc0, 0x46c0, 0xbff},
  /* 165 */ {ea_only<"move    SR, %s", 1>,                           0xffc0, 0x40c0, 0xbf8},
  /* 166 */ {reg_y<"move    A%d, USP">,                              0xfff8, 0x4e60, 0x000},
  /* 167 */ {reg_y<"move    USP, A%d">,                              0xfff8, 0x4e68, 0x000},
  /* 168 */ {movec,                                                  0xfffe, 0x4e7a, 0x000},
  /* 169 */ {movem_store<"movem.w %s, %s", 1, true>,                 0xfff8, 0x48a0, 0x000},
  /* 170 */ {movem_store<"movem.l %s, %s", 2, true>,                 0xfff8, 0x48e0, 0x000},
  /* 171 */ {movem_store<"movem.w %s, %s", 1, false>,                0xffc0, 0x4880, 0x2f8},
  /* 172 */ {movem_store<"movem.l %s, %s", 2, false>,                0xffc0, 0x48c0, 0x2f8},
  /* 173 */ {movem_load<"movem.w %s, %s", 1>,                        0xffc0, 0x4c80, 0x37b},
  /* 174 */ {movem_load<"movem.l %s, %s", 2>,                        0xffc0, 0x4cc0, 0x37b},
  /* 175 */ {movep_load<"movep.w ($%x,A%d), D%d">,                   0xf1f8, 0x0108, 0x000},
  /* 176 */ {movep_load<"movep.l ($%x,A%d), D%d">,                   0xf1f8, 0x0148, 0x000},
  /* 177 */ {movep_store<"movep.w D%d, ($%x,A%d)">,                  0xf1f8, 0x0188, 0x000},
  /* 178 */ {movep_store<"movep.l D%d, ($%x,A%d)">,                  0xf1f8, 0x01c8, 0x000},
  /* 179 */ {moves<"moves.b %c%d, %s; (1+)", "moves.b %s, %c%d; (1+)", 0>, 0xffc0, 0x0e00, 0x3f8},
  /* 180 */ {moves<"moves.w %c%d, %s; (1+)", "moves.w %s, %c%d; (1+)", 1>, 0xffc0, 0x0e40, 0x3f8},
  /* 181 */ {moves<"moves.l %c%d, %s; (1+)", "moves.l %s, %c%d; (1+)", 2>, 0xffc0, 0x0e80, 0x3f8},
  /* 182 */ {moveq,                                                  0xf100, 0x7000, 0x000},
  /* 183 */ {move16_postinc,                                         0xfff8, 0xf620, 0x000},
  /* 184 */ {move16_absolute<"move16  (A%d)+, %s; (4)", false>,      0xfff8, 0xf600, 0x000},
  /* 185 */ {move16_absolute<"move16  %s, (A%d)+; (4)", true>,       0xfff8, 0xf608, 0x000},
  /* 186 */ {move16_absolute<"move16  (A%d), %s; (4)", false>,       0xfff8, 0xf610, 0x000},
  /* 187 */ {move16_absolute<"move16  %s, (A%d); (4)", true>,        0xfff8, 0xf618, 0x000},
  /* 188 */ {ea_x<"muls.w  %s, D%d", 1>,                             0xf1c0, 0xc1c0, 0xbff},
  /* 189 */ {ea_x<"mulu.w  %s, D%d", 1>,                             0xf1c0, 0xc0c0, 0xbff},
  /* 190 */ {mull,                                                   0xffc0, 0x4c00, 0xbff},
  /* 191 */ {ea_only<"nbcd    %s", 0>,                               0xffc0, 0x4800, 0xbf8},
  /* 192 */ {ea_only<"neg.b   %s", 0>,                               0xffc0, 0x4400, 0xbf8},
  /* 193 */ {ea_only<"neg.w   %s", 1>,                               0xffc0, 0x4440, 0xbf8},
  /* 194 */ {ea_only<"neg.l   %s", 2>,                               0xffc0, 0x4480, 0xbf8},
  /* 195 */ {ea_only<"negx.b  %s", 0>,                               0xffc0, 0x4000, 0xbf8},
  /* 196 */ {ea_only<"negx.w  %s", 1>,                               0xffc0, 0x4040, 0xbf8},
  /* 197 */ {ea_only<"negx.l  %s", 2>,                               0xffc0, 0x4080, 0xbf8},
  /* 198 */ {fixed<"nop">,                                           0xffff, 0x4e71, 0x000},
  /* 199 */ {ea_only<"not.b   %s", 0>,                               0xffc0, 0x4600, 0xbf8},
  /* 200 */ {ea_only<"not.w   %s", 1>,                               0xffc0, 0x4640, 0xbf8},
  /* 201 */ {ea_only<"not.l   %s", 2>,                               0xffc0, 0x4680, 0xbf8},
  /* 202 */ {ea_x<"or.b    %s, D%d", 0>,                             0xf1c0, 0x8000, 0xbff},
  /* 203 */ {ea_x<"or.w    %s, D%d", 1>,                             0xf1c0, 0x8040, 0xbff},
  /* 204 */ {ea_x<"or.l    %s, D%d", 2>,                             0xf1c0, 0x8080, 0xbff},
  /* 205 */ {x_ea<"or.b    D%d, %s", 0>,                             0xf1c0, 0x8100, 0x3f8},
  /* 206 */ {x_ea<"or.w    D%d, %s", 1>,                             0xf1c0, 0x8140, 0x3f8},
  /* 207 */ {x_ea<"or.l    D%d, %s", 2>,                             0xf1c0, 0x8180, 0x3f8},
  /* 208 */ {uimm<"ori     %s, CCR", 0>,                             0xffff, 0x003c, 0x000},
  /* 209 */ {uimm<"ori     %s, SR", 1>,                              0xffff, 0x007c, 0x000},
  /* 210 */ {uimm_ea<"ori.b   %s, %s", 0>,                           0xffc0, 0x0000, 0xbf8},
  /* 211 */ {uimm_ea<"ori.w   %s, %s", 1>,                           0xffc0, 0x0040, 0xbf8},
  /* 212 */ {uimm_ea<"ori.l   %s, %s", 2>,                           0xffc0, 0x0080, 0xbf8},
  /* 213 */ {pack<"pack    D%d, D%d, %s; (2+)">,                     0xf1f8, 0x8140, 0x000},
  /* 214 */ {pack<"pack    -(A%d), -(A%d), %s; (2+)">,               0xf1f8, 0x8148, 0x000},
  /* 215 */ {ea_only<"pea     %s", 2>,                               0xffc0, 0x4840, 0x27b},
  /* 216 */ {fixed<"reset">,                                         0xffff, 0x4e70, 0x000},
  /* 217 */ {quick_y<"ror.b   #%d, D%d">,                            0xf1f8, 0xe018, 0x000},
  /* 218 */ {quick_y<"ror.w   #%d, D%d">,                            0xf1f8, 0xe058, 0x000},
  /* 219 */ {quick_y<"ror.l   #%d, D%d">,                            0xf1f8, 0xe098, 0x000},
  /* 220 */ {regs_xy<"ror.b   D%d, D%d">,                            0xf1f8, 0xe038, 0x000},
  /* 221 */ {regs_xy<"ror.w   D%d, D%d">,                            0xf1f8, 0xe078, 0x000},
  /* 222 */ {regs_xy<"ror.l   D%d, D%d">,                            0xf1f8, 0xe0b8, 0x000},
  /* 223 */ {ea_only<"ror.w   %s", 1>,                               0xffc0, 0xe6c0, 0x3f8},
  /* 224 */ {quick_y<"rol.b   #%d, D%d">,                            0xf1f8, 0xe118, 0x000},
  /* 225 */ {quick_y<"rol.w   #%d, D%d">,                            0xf1f8, 0xe158, 0x000},
  /* 226 */ {quick_y<"rol.l   #%d, D%d">,                            0xf1f8, 0xe198, 0x000},
  /* 227 */ {regs_xy<"rol.b   D%d, D%d">,                            0xf1f8, 0xe138, 0x000},
  /* 228 */ {regs_xy<"rol.w   D%d, D%d">,                            0xf1f8, 0xe178, 0x000},
  /* 229 */ {regs_xy<"rol.l   D%d, D%d">,                            0xf1f8, 0xe1b8, 0x000},
  /* 230 */ {ea_only<"rol.w   %s", 1>,                               0xffc0, 0xe7c0, 0x3f8},
  /* 231 */ {quick_y<"roxr.b  #%d, D%d">,                            0xf1f8, 0xe010, 0x000},
  /* 232 */ {quick_y<"roxr.w  #%d, D%d">,                            0xf1f8, 0xe050, 0x000},
  /* 233 */ {quick_y<"roxr.l  #%d, D%d">,                            0xf1f8, 0xe090, 0x000},
  /* 234 */ {regs_xy<"roxr.b  D%d, D%d">,                            0xf1f8, 0xe030, 0x000},
  /* 235 */ {regs_xy<"roxr.w  D%d, D%d">,                            0xf1f8, 0xe070, 0x000},
  /* 236 */ {regs_xy<"roxr.l  D%d, D%d">,                            0xf1f8, 0xe0b0, 0x000},
  /* 237 */ {ea_only<"roxr.w  %s", 1>,                               0xffc0, 0xe4c0, 0x3f8},
  /* 238 */ {quick_y<"roxl.b  #%d, D%d">,                            0xf1f8, 0xe110, 0x000},
  /* 239 */ {quick_y<"roxl.w  #%d, D%d">,                            0xf1f8, 0xe150, 0x000},
  /* 240 */ {quick_y<"roxl.l  #%d, D%d">,                            0xf1f8, 0xe190, 0x000},
  /* 241 */ {regs_xy<"roxl.b  D%d, D%d">,                            0xf1f8, 0xe130, 0x000},
  /* 242 */ {regs_xy<"roxl.w  D%d, D%d">,                            0xf1f8, 0xe170, 0x000},
  /* 243 */ {regs_xy<"roxl.l  D%d, D%d">,                            0xf1f8, 0xe1b0, 0x000},
  /* 244 */ {ea_only<"roxl.w  %s", 1>,                               0xffc0, 0xe5c0, 0x3f8},
  /* 245 */ {simm<"rtd     %s; (1+)", 1>,                            0xffff, 0x4e74, 0x000},
  /* 246 */ {fixed<"rte">,                                           0xffff, 0x4e73, 0x000},
  /* 247 */ {rtm,                                                    0xfff0, 0x06c0, 0x000},
  /* 248 */ {fixed<"rtr">,                                           0xffff, 0x4e77, 0x000},
  /* 249 */ {fixed<"rts">,                                           0xffff, 0x4e75, 0x000},
  /* 250 */ {regs_yx<"sbcd    D%d, D%d">,                            0xf1f8, 0x8100, 0x000},
  /* 251 */ {regs_yx<"sbcd    -(A%d), -(A%d)">,                      0xf1f8, 0x8108, 0x000},
  /* 252 */ {scc,                                                    0xf0c0, 0x50c0, 0xbf8},
  /* 253 */ {simm<"stop    %s", 1>,                                  0xffff, 0x4e72, 0x000},
  /* 254 */ {ea_x<"sub.b   %s, D%d", 0>,                             0xf1c0, 0x9000, 0xbff},
  /* 255 */ {ea_x<"sub.w   %s, D%d", 1>,                             0xf1c0, 0x9040, 0xfff},
  /* 256 */ {ea_x<"sub.l   %s, D%d", 2>,                             0xf1c0, 0x9080, 0xfff},
  /* 257 */ {x_ea<"sub.b   D%d, %s", 0>,                             0xf1c0, 0x9100, 0x3f8},
  /* 258 */ {x_ea<"sub.w   D%d, %s", 1>,                             0xf1c0, 0x9140, 0x3f8},
  /* 259 */ {x_ea<"sub.l   D%d, %s", 2>,                             0xf1c0, 0x9180, 0x3f8},
  /* 260 */ {ea_x<"suba.w  %s, A%d", 1>,                             0xf1c0, 0x90c0, 0xfff},
  /* 261 */ {ea_x<"suba.l  %s, A%d", 2>,                             0xf1c0, 0x91c0, 0xfff},
  /* 262 */ {simm_ea<"subi.b  %s, %s", 0>,                           0xffc0, 0x0400, 0xbf8},
  /* 263 */ {simm_ea<"subi.w  %s, %s", 1>,                           0xffc0, 0x0440, 0xbf8},
  /* 264 */ {simm_ea<"subi.l  %s, %s", 2>,                           0xffc0, 0x0480, 0xbf8},
  /* 265 */ {quick_ea<"subq.b  #%d, %s", 0>,                         0xf1c0, 0x5100, 0xbf8},
  /* 266 */ {quick_ea<"subq.w  #%d, %s", 1>,                         0xf1c0, 0x5140, 0xff8},
  /* 267 */ {quick_ea<"subq.l  #%d, %s", 2>,                         0xf1c0, 0x5180, 0xff8},
  /* 268 */ {regs_yx<"subx.b  D%d, D%d">,                            0xf1f8, 0x9100, 0x000},
  /* 269 */ {regs_yx<"subx.w  D%d, D%d">,                            0xf1f8, 0x9140, 0x000},
  /* 270 */ {regs_yx<"subx.l  D%d, D%d">,                            0xf1f8, 0x9180, 0x000},
  /* 271 */ {regs_yx<"subx.b  -(A%d), -(A%d)">,                      0xf1f8, 0x9108, 0x000},
  /* 272 */ {regs_yx<"subx.w  -(A%d), -(A%d)">,                      0xf1f8, 0x9148, 0x000},
  /* 273 */ {regs_yx<"subx.l  -(A%d), -(A%d)">,                      0xf1f8, 0x9188, 0x000},
  /* 274 */ {reg_y<"swap    D%d">,                                   0xfff8, 0x4840, 0x000},
  /* 275 */ {ea_only<"tas     %s", 0>,                               0xffc0, 0x4ac0, 0xbf8},
  /* 276 */ {trap_vector,                                            0xfff0, 0x4e40, 0x000},
  /* 277 */ {trapcc,                                                 0xf0ff, 0x50fc, 0x000},
  /* 278 */ {trapcc_imm<"trap%-2s  %s; (2+)", 1>,                    0xf0ff, 0x50fa, 0x000},
  /* 279 */ {trapcc_imm<"trap%-2s  %s; (2+)", 2>,                    0xf0ff, 0x50fb, 0x000},
  /* 280 */ {fixed<"trapv">,                                         0xffff, 0x4e76, 0x000},
  /* 281 */ {ea_only<"tst.b   %s", 0>,                               0xffc0, 0x4a00, 0xbf8},
  /* 282 */ {ea_only<"tst.b   %s; (2+)", 0>,                         0xffff, 0x4a3a, 0x000},
  /* 283 */ {ea_only<"tst.b   %s; (2+)", 0>,                         0xffff, 0x4a3b, 0x000},
  /* 284 */ {ea_only<"tst.b   %s; (2+)", 0>,                         0xffff, 0x4a3c, 0x000},
  /* 285 */ {ea_only<"tst.w   %s", 1>,                               0xffc0, 0x4a40, 0xbf8},
  /* 286 */ {ea_only<"tst.w   %s; (2+)", 1>,                         0xfff8, 0x4a48, 0x000},
  /* 287 */ {ea_only<"tst.w   %s; (2+)", 1>,                         0xffff, 0x4a7a, 0x000},
  /* 288 */ {ea_only<"tst.w   %s; (2+)", 1>,                         0xffff, 0x4a7b, 0x000},
  /* 289 */ {ea_only<"tst.w   %s; (2+)", 1>,                         0xffff, 0x4a7c, 0x000},
  /* 290 */ {ea_only<"tst.l   %s", 2>,                               0xffc0, 0x4a80, 0xbf8},
  /* 291 */ {ea_only<"tst.l   %s; (2+)", 2>,                         0xfff8, 0x4a88, 0x000},
  /* 292 */ {ea_only<"tst.l   %s; (2+)", 2>,                         0xffff, 0x4aba, 0x000},
  /* 293 */ {ea_only<"tst.l   %s; (2+)", 2>,                         0xffff, 0x4abb, 0x000},
  /* 294 */ {ea_only<"tst.l   %s; (2+)", 2>,                         0xffff, 0x4abc, 0x000},
  /* 295 */ {reg_y<"unlk    A%d">,                                   0xfff8, 0x4e58, 0x000},
  /* 296 */ {pack<"unpk    D%d, D%d, %s; (2+)">,                     0xf1f8, 0x8180, 0x000},
  /* 297 */ {pack<"unpk    -(A%d), -(A%d), %s; (2+)">,               0xf1f8, 0x8188, 0x000},
  /* end */ {nullptr,                                                0x0000, 0x0000, 0x000},
};
// clang-format on

namespace {

// A row's match lies inside its mask and its set inside the twelve modes.
consteval bool rows_valid(const M68kDasmOpcodeRow (&rows)[M68KDASM_ROW_COUNT + 1]) {
  // The loop stops before the terminator, which has its own test below. Being consteval, the whole
  // check costs nothing at run time, and a bad row stops the build of the program.
  for (int i = 0; i < M68KDASM_ROW_COUNT; ++i) {
    const M68kDasmOpcodeRow& r = rows[i];
    // A match bit outside the mask would make the row dead: word & mask always has that bit clear,
    // so it could never equal match. Mask 0xfff8 with match 0x4841, for instance, can claim no
    // word. A mask above 0xffff would name bits that a 16-bit opcode does not have, and the row
    // sort ignores such bits. A set above 0xfff would name modes that no field value maps to.
    if (r.mask > 0xffff || (r.match & ~r.mask) || r.ea_mask > 0xfff) return false;
    // A tested EA field must be outside the mask.
    if (r.ea_mask && (r.mask & 0x3f)) return false;
  }
  // The terminator has no mask (its null formatter is checked by the tests:
  // a sanitizing build cannot compare function addresses at compile time).
  return rows[M68KDASM_ROW_COUNT].mask == 0 && rows[M68KDASM_ROW_COUNT].match == 0;
}

}  // namespace

// Indexed directly by the opcode word, so decoding needs no search. As a global it starts out full
// of null pointers, and a caller must have run m68kdasm_build_lookup before calling through an
// entry. After the build no entry is null, because words that no row accepts hold
// m68kdasm_fmt_illegal.
M68kDasmFormatter m68kdasm_lookup[0x10000];
// Stays 0 until the build has filled the whole table. The build sets it but does not test it, so
// it is for callers to check if they want to avoid doing the work twice.
int m68kdasm_lookup_built = 0;

// Three-way result in the manner of strcmp: negative when a must be tried before b, 0 when both
// test the same number of bits. More mask bits mean a narrower claim, and the narrow row has to be
// tried first where two rows overlap. For bra with a word displacement (mask 0xffff, 16 bits)
// against the short conditional branch (mask 0xf000, 4 bits) the result is 4 - 16 = -12, so bra
// comes first.
int m68kdasm_compare_rows(const M68kDasmOpcodeRow& a, const M68kDasmOpcodeRow& b) {
  // Both counts lie between 0 and 16, so the subtraction cannot overflow and its sign can be
  // trusted as the order. The operands are reversed, b minus a, to put the larger count in front.
  return std::popcount(b.mask & 0xffff) - std::popcount(a.mask & 0xffff);
}

// Turns a six-bit field, mode in bits 5-3 and register in bits 2-0, into a single mode bit and
// tests it against the set. The build uses it for the ordinary field in bits 5-0 and, for MOVE,
// for a destination field that it puts together first. Only the mode matters for fields 0 to 55:
// D0 and D7 get the same answer.
int m68kdasm_ea_allowed(unsigned field, uint32_t ea_mask) {
  // A set of 0 means that the low bits are not to be judged as an address. In some rows they are
  // not one at all: in a short branch they are part of the displacement, and in abcd the mask
  // already fixes bits 5-3. Without this early return such rows would be refused for every word,
  // since nothing ANDed with 0 is nonzero.
  if (ea_mask == 0) return 1;
  // The mode bit of each field value; 61-63 have none.
  static constexpr std::array<uint16_t, 64> mode_bits = [] {
    // Starting from all zeros matters for fields 61 to 63. They are never assigned, so the test
    // below refuses them for every nonzero set, even 0xfff. That keeps words with these fields
    // away from the rows that test an address.
    std::array<uint16_t, 64> bits{};
    // Modes 0 to 6 take the whole group of eight registers, and their bits run downwards from
    // 0x800 in mode order. Field 0x28 is mode 5, so it gets 0x800 >> 5 = 0x040, the bit for
    // (d16,An). The loop ends at 56 because in mode 7 the register number selects a different mode
    // for each value.
    for (unsigned f = 0; f < 56; ++f) bits[f] = uint16_t(M68KDASM_EA_DN >> (f >> 3));
    // From here the fields are mode 7 with register 0, 1, 2, 3 and 4. They are set one by one
    // because each is a mode of its own, and because the shift used above does not give the right
    // bits for the last three.
    bits[56] = M68KDASM_EA_AW;
    bits[57] = M68KDASM_EA_AL;
    bits[58] = M68KDASM_EA_PCDI;
    bits[59] = M68KDASM_EA_PCIX;
    // Field 0x3c is the immediate operand. It has its own bit, so a set can take the PC modes and
    // still refuse an immediate: the btst row with a constant bit number uses 0xbfb, which lacks
    // 0x004, so 0x083c is not accepted there and, as no other row claims it, becomes illegal.
    bits[60] = M68KDASM_EA_IMM;
    return bits;
  }();
  // The & 0x3f keeps the index inside the 64 entries whatever the caller passes. For example,
  // field 0x08 is A0 with bit 0x400; ANDed with 0xbff it gives 0, which is how a byte-sized add
  // refuses an address register as its source, while the word form with 0xfff accepts it.
  return (mode_bits[field & 0x3f] & ea_mask) != 0;
}

// Sorts the rows from narrowest to broadest, then gives each of the 65,536 words the formatter of
// the first row that accepts it. A row accepts a word when the masked bits equal its match and the
// address field is in its set; MOVE must pass a test on its destination as well. The work depends
// on nothing but the constant table, so calling it again writes the same entries. It needs no
// decoder state and reads no emulated memory.
void m68kdasm_build_lookup() {
  // The table is constexpr, so the check runs while this file is compiled. The loops below rely on
  // it and make no checks of their own on masks, matches or sets.
  static_assert(rows_valid(m68kdasm_opcode_rows));
  // Counting stops at the first null formatter, so a null in the middle of the table would
  // silently hide all rows after it. The array has one element more than M68KDASM_ROW_COUNT, and
  // that last one is the terminator, so the count cannot pass the size of the sorted array.
  int count = 0;
  while (m68kdasm_opcode_rows[count].formatter) ++count;
  // Pointers are sorted, not rows. The table itself is constant and keeps its numbered order, and
  // a pointer still tells which row it came from, which the MOVE test below depends on.
  std::array<const M68kDasmOpcodeRow*, M68KDASM_ROW_COUNT> sorted{};
  // The pointers are entered in row number order, which is the order that the stable sort then
  // keeps among rows with equally many mask bits.
  for (int i = 0; i < count; ++i) sorted[size_t(i)] = &m68kdasm_opcode_rows[i];
  // The sort is stable so that rows with the same number of mask bits stay in table order. Masks
  // 0xf1f8 and 0xffc0, for instance, both have 10 bits. With a plain sort the order of such rows
  // could differ from one standard library to another; this way the lower row number always goes
  // first and the finished table is the same everywhere.
  std::stable_sort(sorted.begin(), sorted.begin() + count,
                   [](const M68kDasmOpcodeRow* a, const M68kDasmOpcodeRow* b) {
                     // Only a negative result counts as "before". Equal rows must answer false
                     // both ways, as the standard sort requires of its ordering; using <= here
                     // would break that rule.
                     return m68kdasm_compare_rows(*a, *b) < 0;
                   });
  // The three MOVE rows also test their destination field, rebuilt from bits 11-6.
  const M68kDasmOpcodeRow* const moves[] = {&m68kdasm_opcode_rows[157], &m68kdasm_opcode_rows[158],
                                            &m68kdasm_opcode_rows[159]};
  // The counter is wider than 16 bits on purpose. A 16-bit one would wrap from 0xffff to 0, never
  // reach 0x10000, and the loop would not end.
  for (unsigned word = 0; word < 0x10000; ++word) {
    // The default goes in first, so a word for which the search finds nothing needs no further
    // handling. 0x7100 is one: it has the leading digit of moveq, but that row also requires bit 8
    // to be clear, and no other row covers it.
    m68kdasm_lookup[word] = m68kdasm_fmt_illegal;
    // The rows are tried from the narrowest mask to the broadest. 0x6000 fits four branch rows:
    // bra with a word displacement (16 mask bits), the conditional form with a word displacement
    // (12), the short bra (8) and the short conditional branch (4). The first of them is reached
    // first and takes the word.
    for (int i = 0; i < count; ++i) {
      const M68kDasmOpcodeRow* r = sorted[size_t(i)];
      // Compares just the opcode bits that the row fixes. 0xc141 & 0xf1f8 is 0xc140, which is the
      // match of exg between data registers; the three bits on each side that the mask leaves out
      // are the register numbers 0 and 1.
      if ((word & r->mask) != r->match) continue;
      // ea_mask describes only the source, in bits 5-0, so the destination needs this second test
      // against the data alterable set. 0x1040 shows it: bits 11-9 give register 0, bits 8-6 give
      // mode 1, the field is 0x08 (A0), and 0x400 is not in 0xbf8, so a byte move to an address
      // register is refused. The word and long forms of that are taken earlier by the movea rows,
      // which have more mask bits. The rows are found by their index, 157 to 159, so inserting a
      // row above them means changing those numbers too.
      if (std::find(std::begin(moves), std::end(moves), r) != std::end(moves) &&
          !m68kdasm_ea_allowed(((word >> 9) & 7) | ((word >> 3) & 0x38), 0xbf8))
        continue;
      // A refused address only rules out this row, and the search goes on to broader ones. 0xf140
      // matches the coprocessor restore row, but its field is D0 and the set 0x37f has no 0x800
      // bit. The search then comes to the general row for words beginning with 1111, and the word
      // is shown as dc.w $f140. Stopping here instead would leave it illegal.
      if (!m68kdasm_ea_allowed(word & 0x3f, r->ea_mask)) continue;
      // Only the formatter is kept, not the row. The formatter takes register numbers, conditions
      // and sizes from the opcode word and its own template arguments, so nothing else from the
      // row is needed when an instruction is decoded.
      m68kdasm_lookup[word] = r->formatter;
      // Ending at the first accepted row is what gives the sort order its meaning. Without the
      // break, later and broader rows would overwrite the entry, and 0x6000 would end up with the
      // short conditional branch in place of bra.
      break;
    }
  }
  // Set last, after all entries are written, so that a value of 1 means that the table is
  // complete.
  m68kdasm_lookup_built = 1;
}
