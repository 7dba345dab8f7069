// The four 3.5-inch drives. A disk is a 901,120-byte dump (80 cylinders x 2
// sides x 11 sectors of 512 bytes, in that order); the current track is built
// as the 11,968-byte MFM stream the Kickstart's trackdisk code reads: eleven
// 1,088-byte blocks of gap, two sync words, the odd and even halves of the
// info long, the label, the header and data checksums and the data's odd and
// even halves. The track turns under the head in real time: the byte under
// it follows from the time since the last index pulse. Disk DMA moves it to
// chip memory, after a search for the sync word when ADKCON asks for one.
// The drives are read only.
//
// Control lines (CIA-B port B, active low except the direction): bit 7 motor,
// bits 3-6 select drives 0-3, bit 2 side (0 = upper), bit 1 direction (1 =
// out, towards cylinder 0), bit 0 step. Status (CIA-A port A, active low):
// bit 5 ready, bit 4 track 0, bit 3 write protected, bit 2 disk present.
#include <cstdio>
#include <cstring>

#include "core/driver.h"
#include "core/errorlog.h"
#include "core/host/files.h"
#include "core/host/input.h"
#include "core/host/options.h"
#include "core/timer.h"
#include "systems/amiga/amiga.h"

AmigaDrive amiga_drive[AMIGA_DRIVES];

namespace {

AmigaCustomRegs& r = amiga_custom;
int control_lines = 0xff;
constexpr double SPINUP_TIME = 0.25;

double byte_time() { return (r.adkcon & AMIGA_ADK_FAST) ? 16e-6 : 32e-6; }

// Says a problem with a disk image both in the log and on the console.
void tell(const char* text, const std::string& name) {
  logerror("%s", text);
  std::printf("%s: %s", name.c_str(), text);
  std::fflush(stdout);
}

void refresh_led(int drive) {
  if (drive < 2) osd_keyboard_led(drive + 1, amiga_drive[drive].motor);
}

void put_long(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 24), p[1] = uint8_t(v >> 16), p[2] = uint8_t(v >> 8), p[3] = uint8_t(v);
}
uint32_t get_long(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }
uint32_t odd(uint32_t x) { return (x >> 1) & 0x55555555; }
uint32_t even(uint32_t x) { return x & 0x55555555; }
uint32_t xor_longs(const uint8_t* p, int count) {
  uint32_t x = 0;
  for (int i = 0; i < count; ++i) x ^= get_long(p + 4 * i);
  return x;
}

void motor_change(int n, bool on) {
  AmigaDrive& d = amiga_drive[n];
  d.motor = on;
  refresh_led(n);
  if (!on) {
    d.spinup.discard();
    if (d.ready) {
      d.ready = false;
      if (!d.revolution.live()) logerror("Revolution timer never started?!\n");
      d.revolution.discard();
    }
  } else if (!d.ready) {
    d.spinup.discard();
    d.spinup.take(timer_add_oneshot(SPINUP_TIME, n, amiga_spinup_done));
  }
}

void step(int n) {
  AmigaDrive& d = amiga_drive[n];
  const int to = d.cylinder + (d.direction ? -1 : 1);
  if (to < 0)
    logerror("FDC: going for track < 0!\n");
  else if (to > 79)
    logerror("FDC: going for track > 79!\n");
  else
    d.cylinder = to;
  amiga_track_build(n);
  d.track0 = d.cylinder == 0;
}

int lowest_selected() {
  for (int n = 0; n < AMIGA_DRIVES; ++n)
    if (amiga_drive[n].selected) return n;
  return -1;
}
int highest_selected() {
  for (int n = AMIGA_DRIVES - 1; n >= 0; --n)
    if (amiga_drive[n].selected) return n;
  return -1;
}

bool spinning(const AmigaDrive& d) { return !d.no_disk && d.ready; }

}  // namespace

void amiga_floppy_reset() {
  control_lines = 0xff;
  for (int n = 0; n < AMIGA_DRIVES; ++n) {
    AmigaDrive& d = amiga_drive[n];
    if (d.image) osd_frelease(d.image);  // the image of the run before a reset
    d.revolution.discard();
    d.spinup.discard();
    d.motor = d.selected = d.ready = false;
    d.side = d.direction = d.step_level = d.cylinder = d.last_position = 0;
    d.track0 = d.write_protected = d.no_disk = true;
    d.image = nullptr;
    std::memset(d.track, 0xaa, sizeof d.track);
    const std::string& name = run_options.floppy_names[n];
    if (name.empty()) continue;
    OsdFile* f = osd_fopen(Machine->game->name, name.c_str(), FILEKIND_IMAGE_UPDATE, 0);
    if (!f) {
      logerror("Could not open image %s\n", name.c_str());
      std::printf("%s: could not open the disk image\n", name.c_str());
      std::fflush(stdout);
      continue;
    }
    if (osd_flength(f) != AMIGA_IMAGE_BYTES) {
      osd_frelease(f);
      tell("not a 901,120-byte Amiga disk image: the drive stays empty\n", name);
      continue;
    }
    d.image = f;
    d.no_disk = false;
  }
}

void amiga_drive_control_w(int v) {
  int changed = v ^ control_lines;
  control_lines = v;
  if (changed & 0x78) {
    for (int n = 0; n < AMIGA_DRIVES; ++n) amiga_drive[n].selected = !(v & (0x08 << n));
    changed |= 0x86;
  }
  for (int n = 0; n < AMIGA_DRIVES; ++n) {
    AmigaDrive& d = amiga_drive[n];
    if (!d.selected) continue;
    if (changed & 0x80) motor_change(n, !(v & 0x80));
    if (changed & 0x04) {
      d.side = (v & 0x04) ? 0 : 1;
      amiga_track_build(n);
    }
    if (changed & 0x02) d.direction = (v >> 1) & 1;
    if (changed & 0x01) {
      d.step_level = v & 1;
      if (!d.step_level) step(n);
    }
  }
}

int amiga_disk_status_r() {
  const int n = lowest_selected();
  if (n < 0) return 0x3c;
  const AmigaDrive& d = amiga_drive[n];
  int v = 0;
  if (!d.ready) v |= 0x20;
  if (!d.track0) v |= 0x10;
  if (!d.write_protected) v |= 0x08;
  if (!d.no_disk) v |= 0x04;
  return v;
}

void amiga_spinup_done(int n) {
  AmigaDrive& d = amiga_drive[n];
  d.spinup.forget();
  if (d.no_disk) {
    refresh_led(n);
    return;
  }
  d.ready = true;
  amiga_track_build(n);
  if (d.revolution.live()) {
    logerror("Revolution timer started twice?!\n");
    return;
  }
  d.revolution.take(timer_add_periodic(AMIGA_TRACK_BYTES * byte_time(), n, amiga_index_pulse_cb));
}

void amiga_index_pulse_cb(int) { amiga_cia_flag(AMIGA_CIA_B); }

void amiga_track_encode(const uint8_t* data, int cylinder, int side, uint8_t* track) {
  for (int s = 0; s < 11; ++s) {
    uint8_t* b = track + s * AMIGA_BLOCK_BYTES;
    const uint32_t info = 0xffu << 24 | uint32_t(2 * cylinder + side) << 16 | uint32_t(s) << 8 | uint32_t(11 - s);
    put_long(b + 0, 0xaaaaaaaa);
    put_long(b + 4, 0x44894489);
    put_long(b + 8, odd(info));
    put_long(b + 12, even(info));
    std::memset(b + 16, 0, 32);  // the label
    const uint32_t hc = xor_longs(b + 8, 10);
    put_long(b + 48, hc >> 1);
    put_long(b + 52, hc);
    const uint8_t* sector = data + s * 512;
    for (int i = 0; i < 128; ++i) {
      const uint32_t x = get_long(sector + 4 * i);
      put_long(b + 64 + 4 * i, odd(x));
      put_long(b + 576 + 4 * i, even(x));
    }
    const uint32_t dc = xor_longs(b + 64, 256);
    put_long(b + 56, dc >> 1);
    put_long(b + 60, dc);
  }
}

void amiga_track_build(int n) {
  AmigaDrive& d = amiga_drive[n];
  if (d.no_disk || !d.ready) return;
  if (!d.image) {
    d.no_disk = true;
    return;
  }
  uint8_t data[AMIGA_TRACK_DATA];
  if (osd_fseek(d.image, (2 * d.cylinder + d.side) * AMIGA_TRACK_DATA, SEEK_SET) != 0) {
    logerror("FDC: osd_fseek failed!\n");
    osd_frelease(d.image);
    d.image = nullptr;
    d.no_disk = true;
    return;
  }
  const int got = osd_fgetbytes(d.image, data, AMIGA_TRACK_DATA);
  if (got < AMIGA_TRACK_DATA) std::memset(data + (got > 0 ? got : 0), 0, size_t(AMIGA_TRACK_DATA - (got > 0 ? got : 0)));
  amiga_track_encode(data, d.cylinder, d.side, d.track);
}

int amiga_disk_position(int n) {
  const AmigaDrive& d = amiga_drive[n];
  if (!d.revolution.live()) {
    logerror("Rev timer not started on drive %d, cant get position!\n", n);
    return 0;
  }
  return int(d.revolution.elapsed() / byte_time()) % AMIGA_TRACK_BYTES;
}

int amiga_dskbytr_r() {
  int v = 0;
  if ((r.dmacon & AMIGA_DMA_DISK) && (r.dsklen & 0x8000)) v |= 0x4000;
  if (r.dsklen & 0x4000) v |= 0x2000;
  const int n = highest_selected();
  if (n < 0 || !spinning(amiga_drive[n])) return v;
  AmigaDrive& d = amiga_drive[n];
  const int p = amiga_disk_position(n);
  if (d.track[p] == (r.dsksync >> 8) && d.track[(p + 1) % AMIGA_TRACK_BYTES] == (r.dsksync & 0xff)) v |= 0x1000;
  if (p != d.last_position) {
    v |= 0x8000;
    d.last_position = p;
  }
  return v | d.track[p];
}

void amiga_disk_dma_start() {
  const int n = lowest_selected();
  if (n < 0) {
    logerror("Disk DMA started with no drive selected!\n");
    return;
  }
  AmigaDrive& d = amiga_drive[n];
  if (!spinning(d)) return;
  int start = amiga_disk_position(n);
  const int words = r.dsklen & 0x3fff;
  const double bit_time = (r.adkcon & AMIGA_ADK_FAST) ? 2e-6 : 4e-6;
  int bytes = 2 * words;
  if (r.adkcon & AMIGA_ADK_WORDSYNC) {
    if (r.dsksync != 0x4489) logerror("Attempting to read a non-standard SYNC\n");
    int k = 0;
    for (; k < AMIGA_TRACK_BYTES; ++k) {
      const int p = (start + k) % AMIGA_TRACK_BYTES;
      if (d.track[p] == (r.dsksync >> 8) && d.track[(p + 1) % AMIGA_TRACK_BYTES] == (r.dsksync & 0xff)) break;
    }
    if (k == AMIGA_TRACK_BYTES) {
      logerror("SYNC not found on track!\n");
      return;
    }
    start = (start + k + 2) % AMIGA_TRACK_BYTES;
    bytes += k;
  }
  d.last_position = start;
  timer_add_oneshot(bytes * 8 * bit_time, n, amiga_disk_dma_done);
}

void amiga_disk_dma_done(int n) {
  AmigaDrive& d = amiga_drive[n];
  if (!(r.dsklen & 0x8000) || !(r.dmacon & (AMIGA_DMA_ENABLE | AMIGA_DMA_DISK))) return;
  if (!spinning(d) || !d.selected) return;
  if (r.dsklen & 0x4000) {
    logerror("Write to disk unsupported yet\n");
  } else {
    const int words = r.dsklen & 0x3fff;
    const uint32_t to = uint32_t(r.dskpth) << 16 | r.dskptl;
    for (int i = 0, p = d.last_position; i < words; ++i) {
      const int q = (p + 1) % AMIGA_TRACK_BYTES;
      amiga_chip_write(to + 2 * uint32_t(i), uint16_t(d.track[p] << 8 | d.track[q]));
      p = (q + 1) % AMIGA_TRACK_BYTES;
    }
  }
  amiga_post_interrupt(AMIGA_INT_DISK_BLOCK);
}
