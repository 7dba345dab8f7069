// Amstrad CPC6128 and KC Compact: a Z80 at 3.8 MHz with 128 KB of RAM in
// eight 16 KB blocks, paged by the gate array into the four quarters of the
// address space; reads of the lowest and highest quarter may see the
// operating-system ROM and an upper ROM (BASIC or the disk system), writes
// always reach RAM. Every I/O device is decoded from the high address bits
// of the port, so one OUT may reach several: the gate array (pens, inks,
// mode and ROM enables, RAM configuration), the 6845 CRTC's register file,
// the upper-ROM select and the 8255, whose ports carry the AY-3-8910's bus
// and the keyboard row. Interrupts come 300 times a second. The one image is
// an "MV - SNA" snapshot, restored at the first instruction fetch.
#pragma once
#include <cstdint>
#include <string>

#include "core/image_kind.h"

struct PixelBitmap;
struct SystemDriver;
struct InputPort;

extern const SystemDriver driver_cpc6128;
extern const SystemDriver driver_kccomp;
extern const InputPort amstrad_input_ports[];

inline constexpr int CPC_RAM_SIZE = 0x20000;
inline constexpr int CPC_BLOCK = 0x4000;
inline constexpr int CPC_LOWER_ROM = 0x10000;  // region 0 offsets
inline constexpr int CPC_BASIC_ROM = 0x14000;
inline constexpr int CPC_DISK_ROM = 0x18000;
inline constexpr int CPC_SCREEN_WIDTH = 800, CPC_SCREEN_HEIGHT = 280;
inline constexpr int CPC_FIRST_ROW = 8;  // the first bitmap row drawn

// RAM block seen in each quarter, by the low three bits of the RAM-configuration byte.
inline constexpr uint8_t amstrad_ram_configs[8][4] = {
    {0, 1, 2, 3}, {0, 1, 2, 7}, {4, 5, 6, 7}, {0, 3, 2, 7},
    {0, 4, 2, 3}, {0, 5, 2, 3}, {0, 6, 2, 3}, {0, 7, 2, 3},
};

// The 32 hardware colours, RGB.
extern const uint8_t amstrad_palette[32 * 3];

// --- the machine ---
void amstrad_port_w(int port, int data);
int amstrad_port_r(int port);
void amstrad_gate_array_w(int data);
void amstrad_update_banks();
void amstrad_rom_select_w(int data);

// CRTC register file: select, masked write and read; the stored value of a
// register for the renderer.
void cpc_crtc_select_w(int data);
void cpc_crtc_data_w(int data);
int cpc_crtc_data_r();
int cpc_crtc_register(int n);

// The driver's own 8255: six callbacks, reads first (they put their input
// into the latches through cpc_ppi_set_input_*), then writes.
struct CpcPpiInterface {
  void (*port_a_read)();
  void (*port_b_read)();
  void (*port_c_read)();
  void (*port_a_write)(int data);
  void (*port_b_write)(int data);
  void (*port_c_write)(int data);
};
void cpc_ppi_init(const CpcPpiInterface* interface);
void cpc_ppi_port_a_w(int data);
void cpc_ppi_port_b_w(int data);
void cpc_ppi_port_c_w(int data);
void cpc_ppi_control_w(int data);
int cpc_ppi_port_a_r();
int cpc_ppi_port_b_r();
int cpc_ppi_port_c_r();
void cpc_ppi_set_input_a(int value);
void cpc_ppi_set_input_b(int value);
void cpc_ppi_set_input_c(int value);
int cpc_ppi_control();

// The sound chip on the 8255's port A.
void amstrad_psg_select_w(int reg);
void amstrad_psg_data_w(int value);
int amstrad_psg_read();
int amstrad_psg_port_a_r(int offset);

int amstrad_periodic_callback();
int amstrad_frame_callback();
// 1 during the frame flyback: the last CPC_FLYBACK_LINES of the frame's lines.
inline constexpr int CPC_FLYBACK_LINES = 8;
int amstrad_frame_flyback();

void amstrad_build_palette(uint8_t* palette, uint16_t* colortable, const uint8_t* color_prom);
int amstrad_rom_load();
int amstrad_rom_id(const char* file_name, const char* system_name);
void amstrad_init_machine();
void amstrad_stop_machine();
// Called by the image loader as the machine is built: the state that lasts
// over resets starts again.
void amstrad_machine_built();

// The state the renderer and the snapshot read: RAM (null while stopped),
// the ink table (17 entries, border last), the mode/ROM byte, the RAM
// configuration byte, the keyboard row (port C bits 0-3).
const uint8_t* amstrad_ram();
uint8_t* amstrad_ram_mutable();
const uint8_t* amstrad_inks();
int amstrad_mode_rom();
int amstrad_ram_config();
int amstrad_keyboard_row();

// --- video ---
int amstrad_vh_start();
void amstrad_vh_stop();
void amstrad_vh_draw(PixelBitmap* bitmap, int full_refresh);
// The 16 pixels of one CRTC character address, as pens, into `dest`.
void amstrad_draw_word(int a, int b, uint8_t* dest);

// --- snapshot ---
// The header's 0x100 bytes, then 64 or 128 KB of RAM.
inline constexpr int SNA_RAM_OFFSET = 0x100;
inline constexpr char SNA_MAGIC[] = "MV - SNA";
int amstrad_opbase_snapshot(int pc);
void amstrad_sna_restore(const uint8_t* buffer);
// The RAM bytes a snapshot's size field (offset 0x6B) names: 128 KB for
// 128, else 64 KB.
int amstrad_sna_ram_bytes(const uint8_t* buffer);
// The snapshot buffer's checks, made once it is loaded: the reason it is
// refused, or null when it is whole.
const char* amstrad_sna_problem(const uint8_t* buffer, int length);
// The same checks on a named image's first AMSTRAD_SNA_HEAD bytes and its
// length, before the machine is built: "" or why.
inline constexpr int AMSTRAD_SNA_HEAD = 0x6d;
std::string amstrad_snapshot_problem(const ImageStart& image);
// The loaded snapshot (empty when none), for the machine's start.
bool amstrad_snapshot_valid();
void amstrad_snapshot_release();
