// The drives: the MFM track built from a dump, the control lines, the
// word-sync search and the DMA into chip memory.
#include <gtest/gtest.h>

#include <vector>

#include "log_capture.h"
#include "systems/amiga/amiga.h"
#include "systems/amiga/amiga_disk.h"
#include "systems/amiga/amiga_fixture.h"

namespace {

uint32_t long_at(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }
uint32_t decode(const uint8_t* odd, const uint8_t* even) {
  return (long_at(odd) & 0x55555555) << 1 | (long_at(even) & 0x55555555);
}

std::vector<uint8_t> track_data(int track) {
  std::vector<uint8_t> d(AMIGA_TRACK_DATA);
  for (int i = 0; i < AMIGA_TRACK_DATA; ++i) d[size_t(i)] = amiga_disk::byte_at(uint32_t(track * AMIGA_TRACK_DATA + i));
  return d;
}

TEST(AmigaFloppy, TrackBlocksDecodeWithTheirChecksums) {
  const int cylinder = 37, side = 1, t = 2 * cylinder + side;
  const std::vector<uint8_t> data = track_data(t);
  std::vector<uint8_t> track(AMIGA_TRACK_BYTES);
  amiga_track_encode(data.data(), cylinder, side, track.data());
  for (int s = 0; s < 11; ++s) {
    SCOPED_TRACE(s);
    const uint8_t* b = track.data() + s * AMIGA_BLOCK_BYTES;
    EXPECT_EQ(long_at(b), 0xaaaaaaaau);
    EXPECT_EQ(long_at(b + 4), 0x44894489u);
    EXPECT_EQ(decode(b + 8, b + 12), 0xffu << 24 | uint32_t(t) << 16 | uint32_t(s) << 8 | uint32_t(11 - s));
    uint32_t header = 0, body = 0;
    for (int i = 8; i < 48; i += 4) header ^= long_at(b + i);
    for (int i = 64; i < AMIGA_BLOCK_BYTES; i += 4) body ^= long_at(b + i);
    EXPECT_EQ(decode(b + 48, b + 52), header);
    EXPECT_EQ(decode(b + 56, b + 60), body);
    uint32_t sum = 0;
    for (int i = 0; i < 128; ++i) {
      const uint32_t x = decode(b + 64 + 4 * i, b + 576 + 4 * i);
      ASSERT_EQ(x, long_at(data.data() + s * 512 + 4 * i)) << i;
      sum ^= x;
    }
    EXPECT_EQ(sum, amiga_disk::sector_xor(t, s));
  }
}

TEST(AmigaFloppy, SelectionStatusAndStepping) {
  AmigaChips chips;
  LogCapture log;
  EXPECT_EQ(amiga_disk_status_r(), 0x3c) << "no drive selected";
  amiga_drive_control_w(0xf7);  // drive 0, motor off, stepping out
  EXPECT_TRUE(amiga_drive[0].selected);
  EXPECT_FALSE(amiga_drive[1].selected);
  EXPECT_EQ(amiga_disk_status_r(), 0x20 | 0x00 | 0x00 | 0x00) << "not ready, track 0, protected, no disk";
  amiga_drive_control_w(0xf6);  // a step pulse out of cylinder 0
  EXPECT_NE(log.text().find("FDC: going for track < 0!\n"), std::string::npos);
  EXPECT_EQ(amiga_drive[0].cylinder, 0);
  EXPECT_TRUE(amiga_drive[0].track0);
  amiga_drive_control_w(0xf5);  // direction in, step line up
  amiga_drive_control_w(0xf4);  // step
  EXPECT_EQ(amiga_drive[0].cylinder, 1);
  EXPECT_EQ(amiga_disk_status_r(), 0x30);
  amiga_drive_control_w(0xf1);  // side line low: the lower head
  EXPECT_EQ(amiga_drive[0].side, 1);
  amiga_drive_control_w(0x6f);  // drive 1 alone, its motor on
  EXPECT_FALSE(amiga_drive[0].selected);
  EXPECT_TRUE(amiga_drive[1].selected);
  EXPECT_TRUE(amiga_drive[1].motor);
  EXPECT_TRUE(amiga_drive[1].spinup.live());
  EXPECT_NEAR(amiga_drive[1].spinup.remaining(), 0.25, 1e-9);
  amiga_spinup_done(1);
  EXPECT_FALSE(amiga_drive[1].ready) << "without a disk it never becomes ready";
  amiga_drive_control_w(0xef);  // motor off
  EXPECT_FALSE(amiga_drive[1].motor);
  EXPECT_FALSE(amiga_drive[1].spinup.live());
}

// A drive with the test disk's track 0 turning, its revolution timer just
// started (the head at byte 0).
// A DMA read of `words` into chip memory at `to`: DSKLEN written twice.
void start_dma(AmigaChips& chips, uint32_t to, int words) {
  chips.reg(0x096, 0x8210);
  chips.pointer(0x020, to);
  chips.reg(0x024, 0x8000 | words);
  chips.reg(0x024, 0x8000 | words);
}

struct SpinningDrive : AmigaChips {
  SpinningDrive() {
    amiga_drive_control_w(0x77);  // drive 0, motor on
    AmigaDrive& d = amiga_drive[0];
    d.no_disk = false;
    d.ready = true;
    const std::vector<uint8_t> data = track_data(0);
    amiga_track_encode(data.data(), 0, 0, d.track);
    d.spinup.discard();
    d.revolution.take(timer_add_periodic(AMIGA_TRACK_BYTES * 32e-6, 0, amiga_index_pulse_cb));
  }
};

TEST(AmigaFloppy, WordSyncSkipsToTheSecondSyncWord) {
  SpinningDrive chips;
  chips.reg(0x07e, 0x4489);
  chips.reg(0x09e, 0x8400);
  start_dma(chips, 0x8000, 8);
  EXPECT_EQ(amiga_drive[0].last_position, 6) << "4 bytes skipped: from block offset 6 on";
  amiga_disk_dma_done(0);
  // The info long of sector 0, track 0 (0xFF00000B): odd 0x55000005, even 0x55000001.
  const uint16_t want[8] = {0x4489, 0x5500, 0x0005, 0x5500, 0x0001, 0x0000, 0x0000, 0x0000};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(chips.word(0x8000 + 2 * uint32_t(i)), want[i]) << i;
  EXPECT_EQ(amiga_custom.intreq, AMIGA_INT_DISK_BLOCK);
}

TEST(AmigaFloppy, DmaWithoutSyncAndFailures) {
  SpinningDrive chips;
  LogCapture log;
  start_dma(chips, 0x8000, 2);
  EXPECT_EQ(amiga_drive[0].last_position, 0) << "no word sync: from the head's position";
  amiga_disk_dma_done(0);
  EXPECT_EQ(chips.word(0x8000), 0xaaaa);
  EXPECT_EQ(chips.word(0x8002), 0xaaaa);
  // DSKBYTR: the byte under the head, DMA on, a sync word at byte 4.
  EXPECT_EQ(amiga_dskbytr_r() & 0x60ff, 0x40aa);
  // A sync word that is nowhere on the track moves nothing.
  amiga_custom.intreq = 0;
  chips.reg(0x07e, 0x1234);
  chips.reg(0x09e, 0x8400);
  chips.reg(0x024, 0x8000 | 2);
  EXPECT_NE(log.text().find("Attempting to read a non-standard SYNC\n"), std::string::npos);
  EXPECT_NE(log.text().find("SYNC not found on track!\n"), std::string::npos);
  // A write DMA moves nothing but raises the interrupt.
  chips.reg(0x024, 0xc000 | 2);
  amiga_disk_dma_done(0);
  EXPECT_NE(log.text().find("Write to disk unsupported yet\n"), std::string::npos);
  EXPECT_EQ(amiga_custom.intreq, AMIGA_INT_DISK_BLOCK);
  // With no drive selected a DMA start only logs.
  amiga_drive_control_w(0xff);
  chips.reg(0x024, 0x8000 | 2);
  EXPECT_NE(log.text().find("Disk DMA started with no drive selected!\n"), std::string::npos);
}

TEST(AmigaFloppy, DmaPointerWrapsInsideChipMemory) {
  SpinningDrive chips;
  start_dma(chips, 0x1ffffc, 0x3fff);
  amiga_disk_dma_done(0);
  EXPECT_EQ(chips.word(0x1ffffc), 0xaaaa);
  EXPECT_EQ(chips.word(0x000000), 0x4489) << "the words after 2 MB land at its start";
}

}  // namespace
