// Apple IIe and IIc machine: the banks and the soft switches that move them,
// the language card, the keyboard latch and its scan, the speaker, the game
// port, the Mockingboard in slot 4 and the start at every reset.
//
// Every bank change goes through mem_set_bank_base, which re-points the
// opcode base when the CPU is running from the bank being moved (code in the
// language card switching itself out keeps running from the right bytes).
#include <cstring>
#include <iterator>

#include "core/cpuintrf.h"
#include "core/driver.h"
#include "core/errorlog.h"
#include "core/host/input.h"
#include "core/interrupts.h"
#include "core/memory.h"
#include "cpu/m6502/m6502.h"
#include "input/inptport.h"
#include "input/input.h"
#include "sound/ay8910.h"
#include "sound/dac.h"
#include "systems/apple/apple2.h"
#include "systems/apple/apple2_disk2.h"

Apple2SoftSwitches a2;
Apple2Keyboard apple2_keyboard;
Apple2Machine apple2_machine;

namespace {

constexpr int ON = 0x80;

uint8_t* region() { return Machine->region_base[0]; }
void set_bank(int bank, int offset) { mem_set_bank_base(bank, region() + offset); }
int aux_if(int flag) { return flag ? APPLE2_AUX : 0; }

// Bank 3: the slot-ROM area, or the internal ROM from $C100 on (always on the
// IIc, which has no slots to show).
void select_cx_rom() {
  const bool internal = a2.intcxrom || apple2_machine.internal_cx_rom;
  set_bank(3, internal ? APPLE2_ROM + 0x100 : APPLE2_SLOT_ROMS);
}

bool is_iic_family(const SystemDriver* game) {
  return game == &driver_apple2c || (game && game->cloneof == &driver_apple2c);
}

}  // namespace

// --- RAM and language-card writes ---

void apple2_main_ram_w(int offset, int data) { region()[offset + 0x200] = uint8_t(data); }
void apple2_aux_ram_w(int offset, int data) { region()[offset + APPLE2_AUX + 0x200] = uint8_t(data); }
// The target is taken at each write: ALTZP switched on after the write
// enable still sends the byte to auxiliary RAM.
void apple2_lc_bank1_w(int offset, int data) { region()[offset + 0xc000 + aux_if(a2.altzp)] = uint8_t(data); }
void apple2_lc_bank2_w(int offset, int data) { region()[offset + 0xd000 + aux_if(a2.altzp)] = uint8_t(data); }
void apple2_lc_high_w(int offset, int data) { region()[offset + 0xe000 + aux_if(a2.altzp)] = uint8_t(data); }

// --- $C000-$C01F: the keyboard latch, the memory switches and their status ---

int apple2_keyboard_data_r(int) { return apple2_keyboard.data; }

void apple2_softswitch_w(int offset, int) {
  const int on = offset & 1 ? ON : 0;
  switch (offset & ~1) {
    case 0x0: a2.store80 = on; break;
    case 0x2:
      a2.ramrd = on;
      set_bank(5, 0x200 + aux_if(on));
      break;
    case 0x4:
      a2.ramwrt = on;
      mem_set_bank_write_handler(5, on ? apple2_aux_ram_w : apple2_main_ram_w);
      break;
    case 0x6:
      a2.intcxrom = on;
      select_cx_rom();
      break;
    case 0x8:
      a2.altzp = on;
      set_bank(4, aux_if(on));
      if (a2.lcram) {
        set_bank(2, 0xe000 + aux_if(on));
        set_bank(1, (a2.lcram2 ? 0xd000 : 0xc000) + aux_if(on));
      }
      break;
    case 0xa: a2.slotc3rom = on; break;
    case 0xc: a2.col80 = on; break;
    case 0xe: a2.altcharset = on; break;
    default: break;
  }
  logerror("a2 softswitch_w: %04x\n", 0xc000 + offset);
}

int apple2_keyboard_strobe_clear() {
  apple2_keyboard.data &= 0x7f;
  return apple2_keyboard.any_key;
}

void apple2_keyboard_strobe_w(int, int) { apple2_keyboard.data &= 0x7f; }

int apple2_softswitch_status_r(int offset) {
  switch (offset & 0xf) {
    case 0x0: return apple2_keyboard_strobe_clear();
    case 0x1: return a2.lcram2;
    case 0x2: return a2.lcram;
    case 0x3: return a2.ramrd;
    case 0x4: return a2.ramwrt;
    case 0x5: return a2.intcxrom;
    case 0x6: return a2.altzp;
    case 0x7: return a2.slotc3rom;
    case 0x8: return a2.store80;
    case 0x9: return inport0_r(0);
    case 0xa: return a2.text;
    case 0xb: return a2.mixed;
    case 0xc: return a2.page2;
    case 0xd: return a2.hires;
    case 0xe: return a2.altcharset;
    default: return a2.col80;
  }
}

// --- $C020-$C07F: speaker, video switches, game port ---

int apple2_io_zero_r(int) { return 0; }
void apple2_io_nop_w(int, int) {}

namespace {
void speaker_flip() {
  apple2_machine.speaker ^= 0xff;
  dac_level_write(0, apple2_machine.speaker);
}
}  // namespace

int apple2_speaker_r(int) {
  speaker_flip();
  return 0;
}

// A write is a read-modify-write on the bus: two flips, the level ends where
// it started.
void apple2_speaker_w(int, int) {
  speaker_flip();
  speaker_flip();
}

int apple2_video_switch_r(int offset) {
  const int on = offset & 1 ? ON : 0;
  switch (offset & 0xe) {
    case 0x0: a2.text = on; break;
    case 0x2: a2.mixed = on; break;
    case 0x4: a2.page2 = on; break;
    case 0x6: a2.hires = on; break;
    // The annunciators: the even address sets them.
    case 0x8: a2.an0 = on ^ ON; break;
    case 0xa: a2.an1 = on ^ ON; break;
    case 0xc: a2.an2 = on ^ ON; break;
    default: a2.an3 = on ^ ON; break;
  }
  return 0;
}

void apple2_video_switch_w(int offset, int) {
  if ((offset & 0xf) < 8) apple2_video_switch_r(offset);
}

// The three buttons; the paddle timers always read as run out.
int apple2_game_io_r(int offset) {
  const int n = offset & 0xf;
  if (n >= 1 && n <= 3) return inport_read(1) & (1 << n) ? ON : 0;
  return 0;
}

// --- $C080-$C08F: the language card ---

int apple2_language_card_r(int offset) {
  logerror("language card bankswitch read, offset: $c08%0x\n", offset);
  // Bit 0: write enable (one access is enough); bit 3 picks $D000 bank 1.
  if (offset & 1) {
    mem_set_bank_write_handler(2, apple2_lc_high_w);
    mem_set_bank_write_handler(1, offset & 8 ? apple2_lc_bank1_w : apple2_lc_bank2_w);
    a2.lcwrite = ON;
  } else {
    mem_set_bank_write_handler(1, MAP_ROM);
    mem_set_bank_write_handler(2, MAP_ROM);
    a2.lcwrite = 0;
  }
  // Bits 0-1: 0 or 3 read RAM, 1 or 2 read ROM.
  if ((offset & 3) == 0 || (offset & 3) == 3) {
    const int aux = aux_if(a2.altzp);
    set_bank(2, 0xe000 + aux);
    a2.lcram = ON;
    if (offset & 8) {
      set_bank(1, 0xc000 + aux);
      a2.lcram2 = 0;
    } else {
      set_bank(1, 0xd000 + aux);
      a2.lcram2 = ON;
    }
  } else {
    set_bank(1, APPLE2_ROM + 0x1000);
    set_bank(2, APPLE2_ROM + 0x2000);
    a2.lcram2 = 0;
    a2.lcram = 0;
  }
  return 0;
}

void apple2_lc_w(int offset, int) {
  logerror("write -- ");
  apple2_language_card_r(offset);
}

// --- slot 4: the Mockingboard ---

namespace {

constexpr MemWriteFn ay_data[2] = {ay8910_0_data_write, ay8910_1_data_write};
constexpr MemWriteFn ay_latch[2] = {ay8910_0_latch_write, ay8910_1_latch_write};

// The control byte of a chip's port B: 0 resets, 6 writes data, 7 latches
// the register number, 4 is the inactive state.
void mockingboard_control(int chip, int data) {
  switch (data) {
    case 0: ay8910_reset_chip(chip); break;
    case 6: ay_data[chip](0, apple2_machine.mb_latch[chip]); break;
    case 7: ay_latch[chip](0, apple2_machine.mb_latch[chip]); break;
    default: break;
  }
}

}  // namespace

void mockingboard_w(int offset, int data) {
  logerror("mockingboard_w, $%02x:%02x\n", offset, data);
  switch (offset) {
    case 0x00: mockingboard_control(0, data); break;
    case 0x01: apple2_machine.mb_latch[0] = data; break;
    case 0x80: mockingboard_control(1, data); break;
    case 0x81: apple2_machine.mb_latch[1] = data; break;
    default: break;
  }
}

void mockingboard_page_w(int offset, int data) { mockingboard_w(offset & 0xff, data & 0xff); }

// The card's timers are not run: each read of a timer byte flips bit 3, so
// a program waiting for it to change goes on.
int mockingboard_r(int offset) {
  if (offset == 0x04 || offset == 0x84) {
    int& timer = apple2_machine.mb_timer[offset >> 7];
    timer ^= 0x08;
    return timer;
  }
  return 0;
}

int apple2_c4_page_r(int offset) {
  if (a2.intcxrom) return region()[APPLE2_ROM + 0x400 + offset];
  return mockingboard_r(offset);
}

// --- keyboard ---

namespace {

constexpr Apple2HostKey letter(uint16_t code, char upper) {
  const uint8_t u = uint8_t(upper), c = uint8_t(upper - 0x40);
  return {code, {uint8_t(u + 0x20), c, u, c}};
}
constexpr Apple2HostKey same(uint16_t code, uint8_t ch) { return {code, {ch, ch, ch, ch}}; }
constexpr Apple2HostKey pair(uint16_t code, uint8_t plain, uint8_t shifted) {
  return {code, {plain, plain, shifted, shifted}};
}

}  // namespace

// In the order of the standard key codes: a later key wins a frame.
// clang-format off
constexpr Apple2HostKey apple2_host_keys[APPLE2_HOST_KEYS] = {
    letter(STDKEY_A, 'A'), letter(STDKEY_B, 'B'), letter(STDKEY_C, 'C'), letter(STDKEY_D, 'D'),
    letter(STDKEY_E, 'E'), letter(STDKEY_F, 'F'), letter(STDKEY_G, 'G'), letter(STDKEY_H, 'H'),
    letter(STDKEY_I, 'I'), letter(STDKEY_J, 'J'), letter(STDKEY_K, 'K'), letter(STDKEY_L, 'L'),
    letter(STDKEY_M, 'M'), letter(STDKEY_N, 'N'), letter(STDKEY_O, 'O'), letter(STDKEY_P, 'P'),
    letter(STDKEY_Q, 'Q'), letter(STDKEY_R, 'R'), letter(STDKEY_S, 'S'), letter(STDKEY_T, 'T'),
    letter(STDKEY_U, 'U'), letter(STDKEY_V, 'V'), letter(STDKEY_W, 'W'), letter(STDKEY_X, 'X'),
    letter(STDKEY_Y, 'Y'), letter(STDKEY_Z, 'Z'),
    pair(STDKEY_0, '0', ')'), pair(STDKEY_1, '1', '!'),
    {STDKEY_2, {'2', 0x00, 0x40, 0x00}},
    pair(STDKEY_3, '3', '#'), pair(STDKEY_4, '4', '$'), pair(STDKEY_5, '5', '%'),
    {STDKEY_6, {'6', 0x1e, '^', 0x1e}},
    pair(STDKEY_7, '7', '&'), pair(STDKEY_8, '8', '*'), pair(STDKEY_9, '9', '('),
    same(STDKEY_ESC, 0x1b),
    pair(STDKEY_TILDE, 0x60, '~'),
    {STDKEY_MINUS, {'-', '-', '_', 0x1f}},
    pair(STDKEY_EQUALS, '=', '+'),
    same(STDKEY_BACKSPACE, 0x7f),
    same(STDKEY_TAB, 0x09),
    {STDKEY_OPENBRACE,  {'[', 0x1b, '{', 0x1b}},
    {STDKEY_CLOSEBRACE, {']', 0x1d, '}', 0x1d}},
    same(STDKEY_ENTER, 0x0d),
    pair(STDKEY_COLON, ';', ':'),
    pair(STDKEY_QUOTE, '\'', '"'),
    pair(STDKEY_COMMA, ',', '<'),
    pair(STDKEY_STOP, '.', '>'),
    pair(STDKEY_SLASH, '/', '?'),
    same(STDKEY_SPACE, 0x20),
    same(STDKEY_LEFT, 0x08), same(STDKEY_RIGHT, 0x15), same(STDKEY_UP, 0x0b), same(STDKEY_DOWN, 0x0a),
};
// clang-format on

namespace {
consteval bool host_keys_in_code_order() {
  for (size_t i = 1; i < std::size(apple2_host_keys); ++i)
    if (apple2_host_keys[i].code <= apple2_host_keys[i - 1].code) return false;
  return true;
}
static_assert(host_keys_in_code_order());
}  // namespace


void apple2_keyboard_init() {
  osd_keyboard_led(1, 1);
  std::memset(apple2_keyboard.repeat, 0, sizeof apple2_keyboard.repeat);
}

void apple2_keyboard_scan() {
  Apple2Keyboard& k = apple2_keyboard;
  osd_keyboard_led(1, inport_read(1) & 1);
  const int m = (key_is_down(STDKEY_LSHIFT) || key_is_down(STDKEY_RSHIFT) ? 2 : 0) + (key_is_down(STDKEY_LCONTROL) ? 1 : 0);
  k.data &= 0x80;
  k.any_key = 0;
  bool held = false;
  for (const Apple2HostKey& key : apple2_host_keys) {
    const uint8_t c = key.chars[m];
    if (!key_is_down(key.code)) {
      k.repeat[c] = 0;
      continue;
    }
    held = true;
    if (k.repeat[c] < APPLE2_REPEAT_MAX) ++k.repeat[c];
    if (k.repeat[c] == 1) {
      k.last = c;
      k.countdown = APPLE2_REPEAT_DELAY;
    }
  }
  if (!held) {
    k.countdown = APPLE2_REPEAT_DELAY;
    k.last = 0xff;
    return;
  }
  // At once (40 -> 39), again when the countdown runs out, then every frame.
  bool deliver = k.countdown == 0;
  if (!deliver) {
    --k.countdown;
    deliver = k.countdown == 0 || k.countdown == APPLE2_REPEAT_DELAY - 1;
  }
  if (deliver) {
    k.any_key = ON;
    k.data = uint8_t(k.last | ON);
  }
}

int apple2_frame_callback() {
  apple2_keyboard_scan();
  if (key_is_down(STDKEY_LCONTROL) && key_is_down(STDKEY_BACKSPACE)) cpu_drive_reset_line(0, LINE_STATE_PULSE);
  return M6502_INT_NONE;
}

// --- start, at every reset ---

void apple2_slot_rom_copy(int slot) {
  std::memmove(region() + APPLE2_SLOT_ROMS + (slot - 1) * 0x100, region() + APPLE2_ROM + slot * 0x100, 0x100);
}

void apple2_init_machine() {
  apple2_machine.internal_cx_rom = is_iic_family(Machine->game);
  // The language card reads ROM and ignores writes.
  mem_set_bank_write_handler(1, MAP_ROM);
  set_bank(1, APPLE2_ROM + 0x1000);
  mem_set_bank_write_handler(2, MAP_ROM);
  set_bank(2, APPLE2_ROM + 0x2000);
  set_bank(4, 0);
  mem_set_bank_write_handler(5, apple2_main_ram_w);
  set_bank(5, 0x200);
  set_bank(6, APPLE2_ROM + 0x800);
  apple2_slot_rom_copy(3);
  apple2_keyboard_init();
  a2 = Apple2SoftSwitches{};
  apple2_machine.speaker = 0;
  // Bank 3 follows INTCXROM, now off: the slot ROMs (the IIc's own ROM).
  select_cx_rom();
  apple2_slot_rom_copy(4);
  apple2_disk2_init();
}
