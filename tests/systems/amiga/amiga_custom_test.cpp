// The custom-register file and the CIAs, driven through their handlers.
#include <gtest/gtest.h>

#include "log_capture.h"
#include "systems/amiga/amiga.h"
#include "systems/amiga/amiga_fixture.h"

namespace {

TEST(AmigaCustom, RegisterWritesAsStored) {
  struct {
    int offset, value;
    const uint16_t* field;
    int stored;
  } cases[] = {
      {0x092, 0x0010, &amiga_custom.ddfstrt, 0x18},  // raised to 0x18
      {0x092, 0x003b, &amiga_custom.ddfstrt, 0x38},  // & 0xFC
      {0x094, 0x00e0, &amiga_custom.ddfstop, 0xd8},  // lowered to 0xD8
      {0x02e, 0x00ff, &amiga_custom.copcon, 0x02},   // the danger bit only
      {0x0e0, 0xffff, &amiga_custom.bplpth[0], 0x1f},  // pointers reach 2 MB
      {0x0f6, 0x1235, &amiga_custom.bplptl[5], 0x1234},
      {0x048, 0x0123, &amiga_custom.bltpth[AMIGA_BLT_C], 0x03},
      {0x056, 0x4567, &amiga_custom.bltptl[AMIGA_BLT_D], 0x4566},
      {0x13e, 0x0101, &amiga_custom.sprptl[7], 0x0100},
      {0x1be, 0xffff, &amiga_custom.color[31], 0xffff},
      {0x100, 0x7200, &amiga_custom.bplcon0, 0x6200},  // no more than six planes
      {0x096, 0x8210, &amiga_custom.dmacon, 0x0210},
      {0x096, 0x0010, &amiga_custom.dmacon, 0x0200},
  };
  AmigaChips chips;
  LogCapture log;
  for (const auto& c : cases) {
    chips.reg(c.offset, c.value);
    EXPECT_EQ(*c.field, c.stored) << std::hex << c.offset << " " << c.value;
  }
  chips.reg(0x064, 0x0003);
  EXPECT_EQ(amiga_custom.bltmod[AMIGA_BLT_A], 2);
  chips.reg(0x066, 0xfffb);
  EXPECT_EQ(amiga_custom.bltmod[AMIGA_BLT_D], -6) << "modulos are signed and even";
  EXPECT_NE(log.text().find("This game is doing funky planes stuff. (planes > 6)\n"), std::string::npos);
  chips.reg(0x034, 0xff00);
  EXPECT_EQ(amiga_custom_regs_r(0x016), 0xaf00) << "POTINP";
  EXPECT_EQ(amiga_custom_regs_r(0x002), 0x0200) << "DMACONR";
  EXPECT_EQ(amiga_custom_regs_r(0x180), 0) << "write-only registers read 0";
}

TEST(AmigaCustom, InterruptEnableSetAndClear) {
  AmigaChips chips;
  chips.reg(0x09a, 0xc028);
  EXPECT_EQ(amiga_custom_regs_r(0x01c), 0x4028);
  chips.reg(0x09a, 0x7fff);
  EXPECT_EQ(amiga_custom_regs_r(0x01c), 0) << "0x7FFF clears every enable bit";
  chips.reg(0x09a, 0xc020);
  EXPECT_EQ(amiga_custom_regs_r(0x01c), 0x4020);
  chips.reg(0x09c, 0x8060);
  chips.reg(0x09c, 0x0040);
  EXPECT_EQ(amiga_custom_regs_r(0x01e), 0x0020);
}

// CIA-A is on the odd bytes of 0xBFE001 on (low byte of the word), CIA-B on
// the even bytes of 0xBFD000 on (high byte); offsets are from 0xBFD000.
TEST(AmigaCia, AddressDecoding) {
  AmigaChips chips;
  struct {
    int write_offset, data, read_offset, read;
  } cases[] = {
      {0x1200, 0x00a5, 0x1200, 0x00a5},  // 0xBFE201: CIA-A DDRA
      {0x0300, 0x5a00, 0x0300, 0x5a00},  // 0xBFD300: CIA-B DDRB
      {0x1300, 0x5a00, 0x1300, 0x0000},  // CIA-A takes the low byte
      {0x1400, 0x0034, 0x1e00, 0x0000},  // latch only: CRA stays 0
      {0x0180, 0x7700, 0x0180, 0x0000},  // bits 1-7 set: no register
      {0x1280, 0x00ff, 0x1200, 0x00a5},
  };
  for (const auto& c : cases) {
    amiga_cia_pair_w(c.write_offset, c.data);
    EXPECT_EQ(amiga_cia_pair_r(c.read_offset), c.read) << std::hex << c.write_offset;
  }
  EXPECT_EQ(amiga_cia[AMIGA_CIA_B].ddrb, 0x5a) << "0xBFD300 reaches CIA-B register 3";
  EXPECT_EQ(amiga_cia[AMIGA_CIA_A].timer[0].latch, 0xff34);
  amiga_cia_pair_w(0x1100, 0x0012);  // 0xBFE101: CIA-A PRB latch
  EXPECT_EQ(amiga_cia[AMIGA_CIA_A].latch_b, 0x12);
}

TEST(AmigaCia, InterruptDataReadClearsIt) {
  AmigaChips chips;
  amiga_cia_flag(AMIGA_CIA_B);
  EXPECT_EQ(amiga_custom.intreq, 0) << "masked: data only";
  EXPECT_EQ(amiga_cia_pair_r(0x0d00), 0x9000);
  EXPECT_EQ(amiga_cia_pair_r(0x0d00), 0x0000);
  amiga_cia_pair_w(0x0d00, 0x9000);  // mask bit 4 set
  EXPECT_EQ(amiga_cia[AMIGA_CIA_B].icr_mask, 0x10);
  amiga_cia_flag(AMIGA_CIA_B);
  EXPECT_EQ(amiga_custom.intreq, AMIGA_INT_CIA_B);
  amiga_cia_pair_w(0x0d00, 0x1000);
  EXPECT_EQ(amiga_cia[AMIGA_CIA_B].icr_mask, 0);
}

TEST(AmigaCia, TimeOfDayStopsAndRestarts) {
  AmigaChips chips;
  const auto tod = [] { return amiga_cia_pair_r(0x1a00) << 16 | amiga_cia_pair_r(0x1900) << 8 | amiga_cia_pair_r(0x1800); };
  amiga_cia_pair_w(0x1800, 0x10);  // byte 0: runs
  amiga_cia_tod_tick(AMIGA_CIA_A);
  EXPECT_EQ(tod(), 0x11);
  amiga_cia_pair_w(0x1900, 0x01);  // byte 1: stops
  amiga_cia_tod_tick(AMIGA_CIA_A);
  EXPECT_EQ(tod(), 0x111);
  amiga_cia_pair_w(0x1800, 0xfe);  // byte 0 again: runs
  amiga_cia_tod_tick(AMIGA_CIA_A);
  EXPECT_EQ(tod(), 0x1ff);
  // CRB bit 7: the writes set the alarm; reaching it sets ICR bit 2.
  amiga_cia_pair_w(0x1f00, 0x80);
  amiga_cia_pair_w(0x1800, 0x01);
  amiga_cia_pair_w(0x1900, 0x02);
  EXPECT_EQ(amiga_cia[AMIGA_CIA_A].alarm, 0x201u);
  EXPECT_TRUE(amiga_cia[AMIGA_CIA_A].tod_running) << "alarm writes leave the counter running";
  amiga_cia_pair_w(0x1d00, 0x84);
  amiga_cia_tod_tick(AMIGA_CIA_A);
  amiga_cia_tod_tick(AMIGA_CIA_A);
  EXPECT_EQ(amiga_cia_pair_r(0x1d00), 0x84);
  EXPECT_EQ(amiga_custom.intreq, AMIGA_INT_CIA_A);
}

TEST(AmigaCia, TimerLoadsStartsAndReloads) {
  AmigaChips chips;
  AmigaCiaTimer& t = amiga_cia[AMIGA_CIA_A].timer[1];
  amiga_cia_pair_w(0x1600, 0x34);  // TBLO
  amiga_cia_pair_w(0x1700, 0x12);  // TBHI: continuous, not started
  EXPECT_FALSE(t.running.live());
  amiga_cia_pair_w(0x1f00, 0x11);  // CRB: load and start
  EXPECT_TRUE(t.running.live());
  EXPECT_EQ(t.counter, 0x1234);
  EXPECT_NEAR(t.running.remaining(), 0x1234 * AMIGA_E_CLOCK_PERIOD, 1e-9);
  EXPECT_EQ(amiga_cia_pair_r(0x1f00), 0x01) << "the load bit is not kept";
  amiga_cia_timer_expired(AMIGA_CIA_A << 8 | 1);
  EXPECT_EQ(amiga_cia[AMIGA_CIA_A].icr_data, 0x82) << "data set whatever the mask";
  EXPECT_EQ(amiga_custom.intreq, 0);
  EXPECT_TRUE(t.running.live()) << "continuous: started again";
  // One-shot: a write of the high byte loads and starts it.
  amiga_cia_pair_w(0x1f00, 0x08);
  EXPECT_FALSE(t.running.live());
  amiga_cia_pair_w(0x1700, 0x00);
  EXPECT_TRUE(t.running.live());
  EXPECT_EQ(amiga_cia_pair_r(0x1f00), 0x09);
  amiga_cia_pair_w(0x1d00, 0x82);
  amiga_cia_timer_expired(AMIGA_CIA_A << 8 | 1);
  EXPECT_EQ(amiga_custom.intreq, AMIGA_INT_CIA_A);
  EXPECT_FALSE(t.running.live());
  EXPECT_EQ(amiga_cia_pair_r(0x1f00), 0x08) << "one-shot: the start bit drops";
}

TEST(AmigaCia, ZeroLatchWaitsOneEClockPeriod) {
  AmigaChips chips;
  amiga_cia_pair_w(0x0400, 0x0000);
  amiga_cia_pair_w(0x0500, 0x0000);
  amiga_cia_pair_w(0x0e00, 0x1100);
  const AmigaCiaTimer& t = amiga_cia[AMIGA_CIA_B].timer[0];
  ASSERT_TRUE(t.running.live());
  EXPECT_NEAR(t.running.remaining(), AMIGA_E_CLOCK_PERIOD, 1e-12);
  amiga_cia_timer_expired(AMIGA_CIA_B << 8);
  EXPECT_NEAR(t.running.remaining(), AMIGA_E_CLOCK_PERIOD, 1e-12) << "and again after each expiry";
}

}  // namespace
