// The XT hard-disk controllers' command block, execution and data port.
#include "systems/pc/pc_hdc.h"

#include <cstring>

#include "core/memory.h"
#include "core/timer.h"
#include "input/inptport.h"
#include "systems/pc/pc.h"
#include "systems/pc/pc_board.h"
#include "systems/pc/pc_fdc.h"

// Collects command bytes from the data port, runs the finished block on a timer and hands the
// results back through the same port. pc_hdc_data_w gathers the block and arms a one-shot; execute
// then picks the drive slot, moves sectors, and has complete queue the bytes that pc_hdc_data_r
// returns. One buffer, count and pointer serve both controllers and both directions: count is
// first the bytes still to be written, later those still to be read. Results must therefore be
// read out, or a reset written, before a new command can start.
PcHdc pc_hdc;

namespace {

PcHdc& hdc = pc_hdc;
constexpr int SECTOR = 512;

// What an opcode's execution does.
enum class Op : uint8_t { Invalid, Accepted, TestReady, Recalibrate, Check, CheckDecoded, Read, Write, Init, Ecc };

constexpr Op opcode_op(int opcode) {
  switch (opcode) {
    case 0x00: case 0x03: return Op::TestReady;
    case 0x01: return Op::Recalibrate;
    case 0x04: case 0x06: case 0x0b: case 0xe3: return Op::Check;
    case 0x05: case 0x07: return Op::CheckDecoded;
    case 0x08: case 0xe5: return Op::Read;
    case 0x0a: case 0xe6: return Op::Write;
    case 0x0c: return Op::Init;
    case 0x0d: return Op::Ecc;
    case 0x0e: case 0x0f: case 0xe0: case 0xe4: return Op::Accepted;
    default: return Op::Invalid;
  }
}
// Pins some opcodes to Invalid at compile time, because pc_hdc_data_w answers such opcodes at once
// instead of collecting a block.
static_assert(opcode_op(0x02) == Op::Invalid && opcode_op(0x09) == Op::Invalid && opcode_op(0xe1) == Op::Invalid &&
              opcode_op(0xe7) == Op::Invalid && opcode_op(0x10) == Op::Invalid);

bool enabled(int c) { return inport_read(3) & (PC_HDC1_PRESENT >> c); }

// Slots 2 and 3, controller 1's drives, have no image, so their ready, check, read and write
// commands end in error.
OsdFile* slot_image(int slot) { return slot < PC_HARD_DISKS ? pc_disks.hard_disk[slot] : nullptr; }
int64_t slot_size(int slot) { return slot < PC_HARD_DISKS ? pc_disks.hard_disk_size[slot] : 0; }

void append(int byte) {
  if (hdc.count < int(sizeof hdc.buffer)) hdc.buffer[hdc.count++] = uint8_t(byte);
}

// With 4 heads and 17 sectors, cylinder 1, head 2, sector 3 gives ((1 x 4 + 2) x 17 + 3) x 512 =
// 53,760.
int64_t sector_offset(const PcHdcSlot& s) {
  return ((int64_t(s.cylinder) * s.heads + s.head) * s.sectors + s.sector) * SECTOR;
}

// Steps the address in the same order as the image, so it keeps pace with s.offset; complete
// reports this address after an error.
void advance(PcHdcSlot& s) {
  if (++s.sector < s.sectors) return;
  s.sector = 0;
  if (++s.head < s.heads) return;
  s.head = 0;
  s.cylinder += 1;
}

void error(PcHdcController& c) {
  c.completion |= 0x02;
  c.sense |= 0x04;
}

// Appends behind any data a masked read left in the buffer, so software reads the sectors first
// and the completion byte after them. Sense bytes follow only with error bit 0x02, and the address
// bytes only when sense bit 0x80 marks them as valid.
void complete(int ci) {
  PcHdcController& c = hdc.controller[ci];
  const PcHdcSlot& s = hdc.slot[hdc.current];
  pc_pic_request((c.options & 0x40) ? 5 : 2);
  append(c.completion);
  if (c.completion & 0x02) {
    append(c.sense);
    if (c.sense & 0x80) {
      append((c.completion & 0x20) | s.head);
      append(((s.cylinder >> 2) & 0xc0) | s.sector);
      append(s.cylinder & 0xff);
    }
  }
  // Sets every named status bit except HDC_BUSY.
  c.status |= 0x37;
}

// Sector by sector from the image: into the buffer while DMA channel 3 is
// masked (which holds 68 sectors: a longer read ends there with an error),
// else to memory over the channel.
void read_transfer(PcHdcController& c, PcHdcSlot& s, OsdFile* f, int64_t size) {
  const int total = s.blocks * SECTOR;
  PcDma& dma = pc_board.dma;
  if (dma.mask & 0x80) {
    for (int done = 0; done < total; done += SECTOR) {
      if (hdc.count + SECTOR > PC_HDC_BUFFER) {
        error(c);
        return;
      }
      pc_image_read(f, size, s.offset, hdc.buffer + hdc.count, SECTOR);
      hdc.count += SECTOR;
      s.offset += SECTOR;
      advance(s);
    }
    return;
  }
  const bool to_memory = dma.transfer_type[3] == 1;
  bool terminal = false;
  // Terminal count can stop the transfer inside a sector; the rest of that sector is dropped,
  // though the address has already moved past it.
  for (int done = 0; done < total && !terminal;) {
    pc_image_read(f, size, s.offset, hdc.sector, SECTOR);
    s.offset += SECTOR;
    advance(s);
    for (int i = 0; i < SECTOR && !terminal; ++i, ++done) {
      if (to_memory) bus20_write_byte(int(pc_dma_bus_address(3)), hdc.sector[i]);
      terminal = pc_dma_step(3);
    }
  }
  // Clears channel 3's request bit and sets its terminal count bit.
  dma.status = uint8_t((dma.status & ~0x80) | 0x08);
}

// Sectors gathered from memory over DMA channel 3; while it is masked, from
// the controller's buffer (as far as the buffer goes).
void write_transfer(PcHdcSlot& s, OsdFile* f, int64_t size) {
  const int total = s.blocks * SECTOR;
  PcDma& dma = pc_board.dma;
  if (dma.mask & 0x80) {
    for (int done = 0; done < total && done + SECTOR <= PC_HDC_BUFFER; done += SECTOR) {
      pc_image_write(f, size, s.offset, hdc.buffer + done, SECTOR);
      s.offset += SECTOR;
      advance(s);
    }
    return;
  }
  const bool from_memory = dma.transfer_type[3] == 2;
  bool terminal = false;
  for (int done = 0; done < total && !terminal;) {
    int i = 0;
    for (; i < SECTOR && !terminal; ++i, ++done) {
      if (from_memory) hdc.sector[i] = uint8_t(bus20_read_byte(int(pc_dma_bus_address(3))));
      terminal = pc_dma_step(3);
    }
    // A sector cut short by terminal count never reaches the image; one whose last byte coincides
    // with it is still written.
    if (i < SECTOR) break;
    pc_image_write(f, size, s.offset, hdc.sector, SECTOR);
    s.offset += SECTOR;
    advance(s);
  }
  dma.status = uint8_t((dma.status & ~0x80) | 0x08);
}

void execute(int ci) {
  PcHdcController& c = hdc.controller[ci];
  uint8_t block[14];
  // The block must be copied out first: results and sector data are put into the same buffer from
  // index 0.
  std::memcpy(block, hdc.buffer, sizeof block);
  hdc.pointer = 0;
  hdc.count = 0;
  c.completion = 0;
  c.sense = 0;
  c.timer.forget();
  const Op op = opcode_op(block[0]);
  // The excluded opcodes carry no drive choice, so they keep the slot of the last command that
  // did.
  if (op != Op::Ecc && op != Op::Accepted && op != Op::Invalid) {
    const int drive = block[1] >> 5 & 1;
    c.completion = drive << 5;
    hdc.current = 2 * ci + drive;
  }
  PcHdcSlot& s = hdc.slot[hdc.current];
  if (op != Op::TestReady && op != Op::Ecc && op != Op::Accepted && op != Op::Invalid) {
    // Cylinder bits 8-9 travel above the sector number: bytes 0x45, 0x10 give cylinder 0x110 (272)
    // and sector 5. complete packs them back the same way.
    s.cylinder = (block[2] & 0xc0) << 2 | block[3];
    s.head = block[1] & 0x1f;
    s.sector = block[2] & 0x3f;
    s.blocks = block[4];
    s.control = block[5];
    s.offset = sector_offset(s);
    // Marks the address as valid; if error is called later, sense becomes 0x84 and complete adds
    // the three address bytes.
    c.sense = 0x80;
  }
  OsdFile* f = slot_image(hdc.current);
  const int64_t size = slot_size(hdc.current);
  switch (op) {
    case Op::TestReady:
    case Op::Check:
    case Op::CheckDecoded:
      if (!f) error(c);
      break;
    case Op::Read:
      if (f)
        read_transfer(c, s, f, size);
      else
        error(c);
      break;
    case Op::Write:
      if (f)
        write_transfer(s, f, size);
      else
        error(c);
      break;
    case Op::Init:
      // The new head count affects offsets from the next command on, as s.offset was worked out
      // above. Sectors per track stay as they are.
      s.cylinders = (block[6] << 8 | block[7]) & 0x3ff;
      s.heads = block[8] & 0x1f;
      s.reduced_write = (block[9] << 8 | block[10]) & 0x3ff;
      s.precompensation = (block[11] << 8 | block[12]) & 0x3ff;
      s.ecc = block[13];
      break;
    case Op::Ecc: append(s.ecc); break;
    default: break;
  }
  complete(ci);
}

}  // namespace

void pc_hdc_data_w(int ci, int data) {
  PcHdcController& c = hdc.controller[ci];
  data &= 0xff;
  // A count of zero means no block or result is pending, so this byte is an opcode and fixes the
  // block's length.
  if (hdc.count == 0) {
    hdc.pointer = 0;
    hdc.count = data == 0x0c ? 14 : 6;
    c.status &= ~0x03;
    // An invalid opcode takes no parameters and no delay: count goes back to 0 so that complete
    // queues its bytes from the start of the buffer.
    if (opcode_op(data) == Op::Invalid) {
      hdc.count = 0;
      c.status |= HDC_INPUT;
      c.completion |= 0x22;
      complete(ci);
      return;
    }
    c.status |= HDC_IN_PROGRESS;
  }
  hdc.buffer[hdc.pointer++ & 15] = uint8_t(data);
  c.status |= HDC_REQUEST;
  if (--hdc.count == 0) {
    // Drops the request, command and in-progress bits, so polling software sees no request until
    // complete sets them again.
    c.status = (c.status & 0xea) | HDC_INPUT;
    c.timer.discard();
    c.timer.take(timer_add_oneshot(0.001, ci, execute));
  }
}

int pc_hdc_data_r(int ci) {
  PcHdcController& c = hdc.controller[ci];
  if (hdc.count == 0) return 0xff;
  const int value = hdc.buffer[hdc.pointer++];
  c.status &= ~HDC_INTERRUPT;
  // The last byte ends the result phase: input, busy, in-progress and interrupt go off, and the
  // controller is ready for a command.
  if (--hdc.count == 0) c.status = (c.status & ~0x3a) | HDC_COMMAND;
  return value;
}

void pc_hdc_reset_w(int ci, int) {
  PcHdcController& c = hdc.controller[ci];
  // The controller's own two drives.
  for (int d = 2 * ci; d < 2 * ci + 2; ++d) hdc.slot[d].cylinder = hdc.slot[d].head = hdc.slot[d].sector = 0;
  c.completion = 0;
  c.status = HDC_REQUEST | HDC_COMMAND;
  std::memset(hdc.buffer, 0, sizeof hdc.buffer);
  hdc.pointer = hdc.count = 0;
}

void pc_hdc_select_w(int ci, int) {
  PcHdcController& c = hdc.controller[ci];
  c.status = (c.status & ~HDC_INTERRUPT) | HDC_BUSY;
}

int pc_hdc_status_r(int ci) { return hdc.controller[ci].status; }
int pc_hdc_option_r(int ci) { return hdc.controller[ci].options; }

void pc_hdc_port_w(int ci, int offset, int data) {
  if (!enabled(ci)) return;
  switch (offset) {
    case 0: pc_hdc_data_w(ci, data); break;
    case 1: pc_hdc_reset_w(ci, data); break;
    case 2: pc_hdc_select_w(ci, data); break;
    default: break;  // 3: DMA and interrupt mask, not modelled
  }
}

int pc_hdc_port_r(int ci, int offset) {
  if (!enabled(ci)) return 0xff;
  switch (offset) {
    case 0: return pc_hdc_data_r(ci);
    case 1: return pc_hdc_status_r(ci);
    case 2: return pc_hdc_option_r(ci);
    default: return 0xff;
  }
}

void pc_hdc_320_w(int offset, int data) { pc_hdc_port_w(0, offset, data); }
int pc_hdc_320_r(int offset) { return pc_hdc_port_r(0, offset); }
void pc_hdc_324_w(int offset, int data) { pc_hdc_port_w(1, offset, data); }
int pc_hdc_324_r(int offset) { return pc_hdc_port_r(1, offset); }
