// The PC's 8259, 8253, 8237 with its page registers, 8255 and keyboard scan.
#include "systems/pc/pc_board.h"

#include "core/interrupts.h"
#include "core/timer.h"
#include "input/inptport.h"
#include "input/input.h"
#include "systems/pc/pc.h"

// Keeps the board's chips as register state in one shared record and turns port accesses into
// changes of it. Interrupt requests meet in pc_pic_request: the timer tick, the keyboard scan and
// the floppy controller call it, and it raises the CPU's line, holds the request in irr or drops
// it. Each 8259 write offers the held ones again, so ending one interrupt lets the next through.
// The DMA registers move no data here; a disk controller walks a channel with pc_dma_bus_address
// and pc_dma_step. Writes to 8255 port B acknowledge keyboard codes and, like writes to counter 2,
// set the speaker's mode.
PcBoard pc_board;

namespace {

PcPic& pic = pc_board.pic;
PcPit& pit = pc_board.pit;
PcDma& dma = pc_board.dma;
PcPpi& ppi = pc_board.ppi;
PcKeyboard& kb = pc_board.keyboard;

// Input clock of the counters in Hz; it converts between emulated seconds and counts.
constexpr double PIT_CLOCK = 1193180.0;

// True between ICW1 and the last initialisation word it announced; requests made in that time are
// dropped, not held.
bool pic_initialising() { return pic.expect_icw2 || pic.expect_icw3 || pic.expect_icw4; }

void pic_offer_pending() {
  for (int line = 0; line < 8; ++line)
    if (pic.irr & (1 << line)) pc_pic_request(line);
}

// The first set in-service bit from the priority base upward (rotating).
int pic_highest_in_service() {
  for (int i = 0; i < 8; ++i) {
    const int line = (pic.priority_base + i) & 7;
    if (pic.isr & (1 << line)) return line;
  }
  return -1;
}

// Drops the pending bit as well as the in-service one, so a request must not be in irr for a line
// that is still marked in service; pc_pic_request moves it from one to the other.
void pic_clear(int line) {
  pic.isr &= uint8_t(~(1 << line));
  pic.irr &= uint8_t(~(1 << line));
}

void pic_command(int data) {
  if (data & 0x10) {  // ICW1
    pic.expect_icw2 = pic.expect_icw3 = true;
    pic.level_triggered = data & 0x08;
    pic.interval4 = data & 0x04;
    pic.cascade = !(data & 0x02);
    // A single controller gets no ICW3. Command 0x13, for instance, leaves ICW2 and ICW4 expected,
    // and the next two data writes are taken as those.
    if (!pic.cascade) pic.expect_icw3 = false;
    pic.icw4_needed = pic.expect_icw4 = data & 0x01;
    return;
  }
  if (data & 0x08) {  // OCW3
    // Low bits 2 (command 0x0A) take a snapshot of irr, 3 (0x0B) one of isr without the masked
    // lines. The next read of offset 0 returns it once; later reads give 0xFF until another such
    // command.
    if ((data & 3) == 2) pic.latch_ready = true, pic.latch = pic.irr;
    if ((data & 3) == 3) pic.latch_ready = true, pic.latch = pic.isr & uint8_t(~pic.imr);
    return;
  }
  const int level = data & 7;  // OCW2
  switch (data >> 5 & 7) {
    case 0: pic.priority_base = 0; break;
    case 1:
    case 5: {
      // The plain end of interrupt (0x20) names no line, so the one in service is looked up; with
      // none in service nothing is cleared.
      const int line = pic_highest_in_service();
      if (line >= 0) {
        pic_clear(line);
        if ((data >> 5 & 7) == 5) pic.priority_base = (pic.priority_base + 1) & 7;
      }
      break;
    }
    case 3:
      if (pic.isr & (1 << level)) pic_clear(level);
      break;
    case 4: pic.priority_base = (pic.priority_base + 1) & 7; break;
    case 6: pic.priority_base = level; break;
    case 7:
      if (pic.isr & (1 << level)) {
        pic_clear(level);
        pic.priority_base = (pic.priority_base + 1) & 7;
      }
      break;
    default: break;
  }
}

void pic_data(int data) {
  if (pic.expect_icw2) {
    pic.vector_base = data & 0xf8;
    pic.expect_icw2 = false;
  } else if (pic.expect_icw3) {
    pic.icw3 = data;
    pic.expect_icw3 = false;
  } else if (pic.expect_icw4) {
    pic.special_nested = data & 0x10;
    pic.buffered = data >> 2 & 3;
    pic.auto_eoi = data & 0x02;
    pic.mode_8086 = data & 0x01;
    pic.expect_icw4 = false;
  } else {
    pic.imr = uint8_t(data);
    pic.isr &= uint8_t(data);
    pic.irr &= uint8_t(data);
  }
}

void pit_timer_tick(int) { pc_pic_request(0); }

void ring_append(uint32_t code) {
  kb.ring[kb.head] = code;
  kb.head = (kb.head + 1) & 0xff;
}

// Channel 0 refreshes memory, one transfer each time counter 1 runs out; its
// terminal count comes after count + 1 of them. Seen when the status is read.
void refresh_terminal_count() {
  // A masked channel makes no transfers, and a reload of 0 would divide by zero below.
  if ((dma.mask & 0x01) || pit.reload[1] == 0) return;
  // Counts from the last write to counter 1. With a reload of 18 and a channel count of 0xFFFF,
  // the 65536 refreshes take 65536 x 18 / 1193180, about 0.99 s.
  const double refreshes = (timer_now() - pit.written_at[1]) * PIT_CLOCK / pit.reload[1];
  if (refreshes >= double((dma.count[0] & 0xffff) + 1)) dma.status |= 0x01;
}

int speaker_mode_from_port_b() {
  const int bits = ppi.port_b & 3;
  return bits == 0 ? 0 : bits == 3 ? 2 : 1;
}

void pit_counter_written(int n) {
  // The start of the count, from which the latch command and the refresh check work out how far a
  // counter has run.
  pit.written_at[n] = timer_now();
  if (n == 0) {
    // The old timer goes first, even when the new reload starts none, or the previous rate would
    // carry on.
    pit.counter0.discard();
    const uint32_t reload = pit.reload[0];
    // Reloads of 1-128 would interrupt faster than any BIOS handler could
    // follow: they stop the timer.
    if (reload == 0 || reload > 128) {
      // A reload of 0 counts as 65536, which gives a tick about every 54.9 ms (18.2 a second).
      const double period = (reload == 0 ? 65536.0 : double(reload)) / PIT_CLOCK;
      pit.counter0.take(timer_add_periodic(period, 0, pit_timer_tick));
    }
  } else if (n == 2) {
    // Given again although port B is unchanged, because the tone depends on the reload just
    // written.
    pc_speaker_mode(speaker_mode_from_port_b());
  }
}

void pit_toggle_flipflop() {
  pit.flipflop ^= 1;
  // After both bytes of a latched count the access mode goes back to low byte then high byte, so
  // the next read no longer sees the latch.
  if (pit.flipflop == 0 && pit.access == 0) pit.access = 3;
}

}  // namespace

// --- 8259 ---

void pc_pic_request(int line) {
  if (pic_initialising() || line < 0 || line > 7) return;
  const uint8_t bit = uint8_t(1 << line);
  if (pic.imr & bit) return;
  if (pic.isr & bit) {  // in service: stays pending for the next write
    pic.isr &= uint8_t(~bit);
    pic.irr |= bit;
    return;
  }
  if (pic.isr & (bit - 1)) {  // a line of higher priority is in service
    pic.irr |= bit;
    return;
  }
  pic.irr &= uint8_t(~bit);
  pic.isr |= bit;
  cpu_set_irq_vector(0, 0, pic.vector_base + line);
  cpu_drive_irq_line(0, 0, LINE_STATE_HOLD);
}

void pc_pic8259_w(int offset, int data) {
  if (offset == 0)
    pic_command(data);
  else if (offset == 1)
    pic_data(data);
  // Must follow the command, since only then are the in-service bits and the mask up to date for
  // the retry.
  pic_offer_pending();
}

int pc_pic8259_r(int offset) {
  if (offset == 0) {
    if (!pic.latch_ready) return 0xff;
    pic.latch_ready = false;
    return pic.latch;
  }
  return offset == 1 ? pic.imr : 0xff;
}

// --- 8253 ---

void pc_pit8253_w(int offset, int data) {
  data &= 0xff;
  if (offset == 3) {
    pit.counter = data >> 6 & 3;
    pit.access = data >> 4 & 3;
    pit.mode = data >> 1 & 7;
    pit.bcd = data & 1;
    // Access mode 2 transfers only high bytes, so its flip-flop starts at the high half; the
    // others start at the low one.
    pit.flipflop = pit.access == 2 ? 1 : 0;
    if (pit.access == 0 && pit.counter < 3) {
      const uint32_t period = pit.reload[pit.counter] ? pit.reload[pit.counter] : 0x10000;
      const auto elapsed = uint64_t((timer_now() - pit.written_at[pit.counter]) * PIT_CLOCK);
      // Counts down from the reload and starts over: with a reload of 4096 and 5000 ticks gone,
      // 5000 % 4096 = 904, so 3192 (0x0C78) is latched and read as 0x78, then 0x0C. A full period
      // of 0x10000 reads as two zero bytes.
      pit.latched = period - uint32_t(elapsed % period);
    }
    return;
  }
  if (offset < 0 || offset > 2) return;
  uint32_t& reload = pit.reload[offset];
  switch (pit.access) {
    case 0: pit_toggle_flipflop(); break;
    case 1: reload = uint32_t(data); break;
    case 2: reload = uint32_t(data) << 8; break;
    default:
      // Each byte replaces its own half and keeps the other: 0x34 then 0x12 gives 0x1234.
      reload = pit.flipflop ? (reload & 0xff) | uint32_t(data) << 8 : (reload & 0xff00) | uint32_t(data);
      pit.flipflop ^= 1;
      break;
  }
  pit_counter_written(offset);
}

int pc_pit8253_r(int offset) {
  if (offset < 0 || offset > 2) return 0xff;
  const uint32_t reload = pit.reload[offset];
  int value;
  switch (pit.access) {
    case 0:
      value = int(pit.flipflop ? pit.latched >> 8 : pit.latched) & 0xff;
      pit_toggle_flipflop();
      break;
    case 1: value = int(reload & 0xff); break;
    case 2: value = int(reload >> 8 & 0xff); break;
    default:
      value = int(pit.flipflop ? reload >> 8 : reload) & 0xff;
      pit.flipflop ^= 1;
      break;
  }
  return value;
}

// --- 8237 and the page registers ---

void pc_dma8237_w(int offset, int data) {
  data &= 0xff;
  const int channel = data & 3;
  if (offset >= 0 && offset < 8) {
    // Even offsets are addresses and odd ones counts, two ports a channel: offset 5 is the count
    // of channel 2.
    uint32_t& value = (offset & 1) ? dma.count[offset >> 1] : dma.address[offset >> 1];
    // The low byte replaces the whole value and the high byte is then merged in. One flip-flop
    // serves all channels, for reads too, so a program clears it through offset 12 or 13 before a
    // pair of bytes.
    value = dma.flipflop ? (value | uint32_t(data) << 8) : uint32_t(data);
    dma.flipflop ^= 1;
    return;
  }
  switch (offset) {
    case 8:
      dma.command = uint8_t(data);
      for (int i = 0; i < 6; ++i) dma.command_bits[i] = data >> (7 - i) & 1;
      break;
    case 9:
      if (data & 4)
        dma.status |= uint8_t(0x10 << channel);
      else
        dma.status &= uint8_t(~(0x11 << channel));
      break;
    case 10:
      // The mask bit is kept in both nibbles, 0x44 for channel 2: the refresh check looks at the
      // low copy, the floppy controller at the high one.
      if (data & 4)
        dma.mask |= uint8_t(0x11 << channel);
      else
        dma.mask &= uint8_t(~(0x11 << channel));
      break;
    case 11:
      // Type 1 stores into memory and type 2 fetches from it. Mode 0x46 sets channel 2 to type 1,
      // address upward.
      dma.transfer_type[channel] = data >> 2 & 3;
      dma.direction[channel] = (data & 0x20) ? -1 : 1;
      dma.mode_select[channel] = data >> 6 & 3;
      break;
    case 12:
      dma.temporary = uint8_t(data);
      dma.flipflop = 0;
      break;
    case 13: dma.flipflop = 0; break;
    case 14: dma.mask &= uint8_t(~data); break;
    case 15: dma.mask |= uint8_t(data); break;
    default: break;
  }
}

int pc_dma8237_r(int offset) {
  if (offset >= 0 && offset < 8) {
    const uint32_t value = (offset & 1) ? dma.count[offset >> 1] : dma.address[offset >> 1];
    const int byte = int(dma.flipflop ? value >> 8 : value) & 0xff;
    dma.flipflop ^= 1;
    return byte;
  }
  switch (offset) {
    case 8:
      refresh_terminal_count();
      return dma.status;
    case 10: return dma.mask;
    case 13: return dma.temporary;
    default: return 0xff;
  }
}

namespace {
// Page register offset -> channel (-1: no channel).
constexpr int page_channel[8] = {-1, 2, 3, 1, -1, -1, -1, 0};
}  // namespace

void pc_dma_page_w(int offset, int data) {
  if (offset < 0 || offset > 7 || page_channel[offset] < 0) return;
  // Stored already shifted, so that a bus address is a plain OR: page 0x02 and address 0x1234 give
  // 0x021234.
  dma.page[page_channel[offset]] = uint32_t(data) << 16 & 0xff0000;
}

int pc_dma_page_r(int offset) {
  if (offset < 0 || offset > 7 || page_channel[offset] < 0) return 0xff;
  return int(dma.page[page_channel[offset]] >> 16);
}

uint32_t pc_dma_bus_address(int channel) { return dma.page[channel] | (dma.address[channel] & 0xffff); }

bool pc_dma_step(int channel, bool forward_only) {
  const int step = forward_only ? 1 : dma.direction[channel];
  // Wraps within 16 bits without carrying into the page: after 0x2FFFF comes 0x20000.
  dma.address[channel] = (dma.address[channel] + uint32_t(step)) & 0xffff;
  // Tested before the decrement, so a count of n lasts n + 1 steps: 0x01FF moves 512 bytes, and
  // the count ends at 0xFFFF.
  const bool terminal = (dma.count[channel] & 0xffff) == 0;
  dma.count[channel] = (dma.count[channel] - 1) & 0xffff;
  return terminal;
}

// --- 8255 ---

void pc_ppi8255_w(int offset, int data) {
  switch (offset) {
    case 0: ppi.port_a = uint8_t(data); break;
    case 1: {
      // The keyboard answers the release of its clock line (bit 6), held low
      // to reset it, with its self-test code; bit 7 clears its shift
      // register, which the BIOS sets after taking each code.
      const bool clock_released = !(ppi.port_b & 0x40) && (data & 0x40);
      ppi.port_b = uint8_t(data);
      if (data & 0x80) ppi.port_a = 0;
      if (clock_released) ring_append(PC_KEYBOARD_SELF_TEST);
      pc_speaker_mode(speaker_mode_from_port_b());
      break;
    }
    case 2: ppi.port_c = uint8_t(data); break;
    case 3: ppi.control = uint8_t(data); break;
    default: break;
  }
}

int pc_ppi8255_r(int offset) {
  switch (offset) {
    case 0: return ppi.port_a;
    case 1: return ppi.port_b;
    case 2: {
      const int switches = inport_read(1);
      // Bit 3 of port B picks the half: switches of 0x4D read as 4 when it is set and as 0x0D when
      // it is clear.
      return (ppi.port_b & 0x08) ? (switches >> 4 & 0x0f) : (switches & 0x0f);
    }
    case 3: return ppi.control;
    default: return 0xff;
  }
}

// --- keyboard ---

// XT scan codes; "~", "<" and pad "*" send the codes of their own keys
// (0x29, 0x56, 0x37).
const PcKey pc_keys[PC_KEYS] = {
    {STDKEY_A, 0x1e},         {STDKEY_B, 0x30},          {STDKEY_C, 0x2e},         {STDKEY_D, 0x20},
    {STDKEY_E, 0x12},         {STDKEY_F, 0x21},          {STDKEY_G, 0x22},         {STDKEY_H, 0x23},
    {STDKEY_I, 0x17},         {STDKEY_J, 0x24},          {STDKEY_K, 0x25},         {STDKEY_L, 0x26},
    {STDKEY_M, 0x32},         {STDKEY_N, 0x31},          {STDKEY_O, 0x18},         {STDKEY_P, 0x19},
    {STDKEY_Q, 0x10},         {STDKEY_R, 0x13},          {STDKEY_S, 0x1f},         {STDKEY_T, 0x14},
    {STDKEY_U, 0x16},         {STDKEY_V, 0x2f},          {STDKEY_W, 0x11},         {STDKEY_X, 0x2d},
    {STDKEY_Y, 0x15},         {STDKEY_Z, 0x2c},          {STDKEY_0, 0x0b},         {STDKEY_1, 0x02},
    {STDKEY_2, 0x03},         {STDKEY_3, 0x04},          {STDKEY_4, 0x05},         {STDKEY_5, 0x06},
    {STDKEY_6, 0x07},         {STDKEY_7, 0x08},          {STDKEY_8, 0x09},         {STDKEY_9, 0x0a},
    {STDKEY_0_PAD, 0x52},     {STDKEY_1_PAD, 0x4f},      {STDKEY_2_PAD, 0x50},     {STDKEY_3_PAD, 0x51},
    {STDKEY_4_PAD, 0x4b},     {STDKEY_5_PAD, 0x4c},      {STDKEY_6_PAD, 0x4d},     {STDKEY_7_PAD, 0x47},
    {STDKEY_8_PAD, 0x48},     {STDKEY_9_PAD, 0x49},      {STDKEY_F1, 0x3b},        {STDKEY_F2, 0x3c},
    {STDKEY_F3, 0x3d},        {STDKEY_F4, 0x3e},         {STDKEY_F5, 0x3f},        {STDKEY_F6, 0x40},
    {STDKEY_F7, 0x41},        {STDKEY_F8, 0x42},         {STDKEY_F9, 0x43},        {STDKEY_F10, 0x44},
    {STDKEY_F11, 0x57},       {STDKEY_F12, 0x58},        {STDKEY_ESC, 0x01},       {STDKEY_TILDE, 0x29},
    {STDKEY_MINUS, 0x0c},     {STDKEY_EQUALS, 0x0d},     {STDKEY_BACKSPACE, 0x0e}, {STDKEY_TAB, 0x0f},
    {STDKEY_OPENBRACE, 0x1a}, {STDKEY_CLOSEBRACE, 0x1b}, {STDKEY_ENTER, 0x1c},     {STDKEY_COLON, 0x27},
    {STDKEY_QUOTE, 0x28},     {STDKEY_BACKSLASH, 0x2b},  {STDKEY_BACKSLASH2, 0x56}, {STDKEY_COMMA, 0x33},
    {STDKEY_STOP, 0x34},      {STDKEY_SLASH, 0x35},      {STDKEY_SPACE, 0x39},     {STDKEY_INSERT, 0x52},
    {STDKEY_DEL, 0x53},       {STDKEY_HOME, 0x47},       {STDKEY_END, 0x4f},       {STDKEY_PGUP, 0x49},
    {STDKEY_PGDN, 0x51},      {STDKEY_LEFT, 0x4b},       {STDKEY_RIGHT, 0x4d},     {STDKEY_UP, 0x48},
    {STDKEY_DOWN, 0x50},      {STDKEY_SLASH_PAD, 0x35},  {STDKEY_ASTERISK, 0x37},  {STDKEY_MINUS_PAD, 0x4a},
    {STDKEY_PLUS_PAD, 0x4e},  {STDKEY_DEL_PAD, 0x53},    {STDKEY_ENTER_PAD, 0x1c}, {STDKEY_PRTSCR, 0x37},
    {STDKEY_PAUSE, 0x46},     {STDKEY_LSHIFT, 0x2a},     {STDKEY_RSHIFT, 0x36},    {STDKEY_LCONTROL, 0x1d},
    {STDKEY_RCONTROL, 0x1d},  {STDKEY_ALT, 0x38},        {STDKEY_ALTGR, 0x38},     {STDKEY_SCRLOCK, 0x46},
    {STDKEY_NUMLOCK, 0x45},   {STDKEY_CAPSLOCK, 0x3a},
};

// held counts the frames a key has been down. A key sends its code in frame 1, in frame 15 and
// then in frames 18, 21 and so on.
void KB_scancode() {
  for (int i = 0; i < PC_KEYS; ++i) {
    uint32_t& held = kb.held[i];
    if (key_is_down(pc_keys[i].key)) {
      if (held == 0) {
        held = 1;
        ring_append(pc_keys[i].scan);
      } else if (++held == PC_KEY_DELAY) {
        ring_append(pc_keys[i].scan);
      } else if (held == PC_KEY_DELAY + PC_KEY_REPEAT) {
        // Back to the delay value, so the next repeat is again PC_KEY_REPEAT frames away.
        held = PC_KEY_DELAY;
        ring_append(pc_keys[i].scan);
      }
    } else if (held != 0) {
      held = 0;
      // The break code is the make code with bit 7 set: 0x1E becomes 0x9E.
      ring_append(pc_keys[i].scan | 0x80u);
    }
  }
  if (kb.tail != kb.head) {
    ppi.port_a = uint8_t(kb.ring[kb.tail]);
    pc_trace("KB_scancode", "$%02x\n", ppi.port_a);
    kb.tail = (kb.tail + 1) & 0xff;
    pc_pic_request(1);
  }
}
