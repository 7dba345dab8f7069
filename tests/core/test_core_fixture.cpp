/*
 * Implements the scripted CPU core, the service doubles and the machine that ties them together.
 * TestMachine clears the records of both, points the global Machine at its own setup, installs the
 * test table and runs cpu_setup_all(); the core is then reached through the function pointers in
 * its row. The CPUs share the single register set `live`, so they stay apart only through
 * read_context and write_context. All of this is global state, so only one TestMachine may exist
 * at a time.
 */
#include "cpu/cpu_table.h"
#include <cstdio>
#include <cstring>

#include "core/errorlog.h"
#include "core/services.h"
#include "core/test_core.h"
#include "core/timer.h"

namespace testcore {

Regs live;
int cycles_left;
bool auto_ack;
bool long_texts;
std::vector<std::string> events;
std::function<void(int)> on_instruction;

namespace {

IrqAckCallback ack;

template <typename... Args>
void event(const char* fmt, Args... args) {
  char text[64];
  std::snprintf(text, sizeof text, fmt, args...);
  events.push_back(text);
}

void reset(const void*) {
  live = Regs{};
  live.sp = 0xff;
  event("reset %d", cpu_current());
}

int run(int cycles) {
  cycles_left = cycles;
  while (cycles_left > 0) {
    // The core does not lower the line itself: unless the callback does, it is acknowledged again
    // at the next instruction. The callback runs before its "ack" text is recorded, so events it
    // causes come first.
    if (auto_ack && ack)
      for (int line = 0; line < 8; ++line)
        if (live.irq[line]) event("ack %d -> %d", line, ack(line));
    ++live.a;
    ++live.pc;
    cycles_left -= 4;
    if (on_instruction) on_instruction(cpu_current());
  }
  // The last instruction may overshoot: a budget of 10 goes 6, 2, -2 and returns 12. If
  // on_instruction sets cycles_left to 0, the full budget is returned although less was executed,
  // so whoever cuts the slice must account for the difference.
  return cycles - cycles_left;
}

// A null buffer only asks for the context size.
int read_context(void* buffer) {
  if (buffer) std::memcpy(buffer, &live, sizeof live);
  return sizeof live;
}
void write_context(const void* buffer) {
  if (buffer) std::memcpy(&live, buffer, sizeof live);
}
unsigned read_pc() { return live.pc; }
void write_pc(unsigned pc) { live.pc = pc; }
unsigned read_sp() { return live.sp; }
void write_sp(unsigned sp) { live.sp = sp; }
unsigned read_register(int n) { return n == 1 ? live.pc : n == 2 ? live.sp : n == 3 ? live.a : 0; }
void write_register(int n, unsigned v) {
  if (n == 3) live.a = v;
}
void drive_nmi(int state) {
  live.nmi = state;
  event("nmi %d", state);
}
void drive_irq(int line, int state) {
  // A line out of range is not stored, but its event is still recorded.
  if (line >= 0 && line < 8) live.irq[line] = state;
  event("irq %d %d", line, state);
}
void install_ack(IrqAckCallback callback) { ack = callback; }

const char* describe(const void*, int request) {
  // Shared by the register texts, so a caller must use or copy one before asking for the next.
  static char text[128];
  static const char layout[] = {1, 2, -1, 3, 0};
  static char long_layout[40];
  switch (request) {
    case CORE_INFO_NAME: return "Test";
    case CORE_INFO_FAMILY: return "Test family";
    case CORE_INFO_SOURCE: return "tests/testcore";
    case CORE_INFO_FLAGS: return "----";
    case CORE_INFO_REGISTER_LAYOUT:
      if (!long_texts) return layout;
      // Fills 39 of the 40 bytes; the last stays 0 and ends the layout. Entry 4 is a 70-character
      // text, so a full dump comes to 2730 characters.
      std::memset(long_layout, 4, sizeof long_layout - 1);
      return long_layout;
    case 1: std::snprintf(text, sizeof text, "PC:%04X", live.pc); return text;
    case 2: std::snprintf(text, sizeof text, "SP:%04X", live.sp); return text;
    case 3: std::snprintf(text, sizeof text, "A:%08X", live.a); return text;
    case 4: std::snprintf(text, sizeof text, "%070d", 4); return text;
    default: return "";
  }
}

unsigned disassemble(char* buffer, unsigned) {
  std::strcpy(buffer, "NOP");
  return 1;
}

CpuCore rows[CPU_TYPE_COUNT];
const CpuCore* row_pointers[CPU_TYPE_COUNT];

}  // namespace

CpuCore row(int type) {
  // Starting from the production row keeps its constants; only the operations are replaced below.
  CpuCore r = *cpu_cores[type];
  if (type == CPU_DUMMY) return r;
  r.reset = reset;
  r.run = run;
  r.read_context = read_context;
  r.write_context = write_context;
  r.read_pc = read_pc;
  r.write_pc = write_pc;
  r.read_sp = read_sp;
  r.write_sp = write_sp;
  r.read_register = read_register;
  r.write_register = write_register;
  r.drive_nmi = drive_nmi;
  r.drive_irq = drive_irq;
  r.install_irq_ack = install_ack;
  r.describe = describe;
  r.disassemble = disassemble;
  r.cycles_left = &cycles_left;
  r.bus_set_opcode_base = [](int) {};  // the tests have no memory maps
  return r;
}

const CpuCore* const* table() {
  for (int i = 0; i < CPU_TYPE_COUNT; ++i) {
    rows[i] = row(i);
    row_pointers[i] = &rows[i];
  }
  return row_pointers;
}

void clear() {
  live = Regs{};
  cycles_left = 0;
  auto_ack = true;
  long_texts = false;
  events.clear();
  on_instruction = nullptr;
  ack = nullptr;
}

}  // namespace testcore

// The doubles of the neighbouring services.
namespace {
void sound_reset_double() {
  ++services::sound_resets;
  services::reset_times.push_back(timer_now());
}
void draw_string_double(const char* text, int, int) { services::drawn.push_back(text); }
int draw_frame_double() {
  ++services::frames;
  // Runs after the count and before the comparison, so the callback sees the current frame number
  // and can still move quit_after.
  if (services::on_frame) services::on_frame();
  return services::frames >= services::quit_after;
}
}  // namespace

namespace services {
int sound_resets, frames, quit_after;
std::vector<double> reset_times;
std::function<void()> on_frame;
std::vector<std::string> drawn;
void clear() {
  sound_resets = frames = 0;
  reset_times.clear();
  quit_after = 1;
  on_frame = nullptr;
  drawn.clear();
  core_services = core_services_default;
  core_services.sound_reset = sound_reset_double;
  core_services.draw_string = draw_string_double;
  core_services.draw_frame = draw_frame_double;
}
void restore() { core_services = core_services_default; }
}  // namespace services

namespace {
MachineInstance saved_machine;
}

TestMachine::TestMachine(const MachineSetup& s, int audio_rate) : setup(s) {
  testcore::clear();
  services::clear();
  saved_machine = *Machine;
  // Points at the member copy, not the argument, so a temporary setup may be passed in.
  Machine->setup = &setup;
  Machine->game = &game;
  Machine->audio_rate = audio_rate;
  cpu_set_core_table(testcore::table());
  cpu_setup_all();
}

void reset_cpu_interface() {
  static const MachineSetup no_cpus;
  const MachineSetup* setup = Machine->setup;
  Machine->setup = &no_cpus;
  cpu_set_core_table(nullptr);
  cpu_setup_all();
  Machine->setup = setup;
}

// reset_cpu_interface() puts this object's setup back into Machine, so the saved instance must be
// restored after it, or Machine would keep a pointer to a destroyed member.
TestMachine::~TestMachine() {
  services::restore();
  reset_cpu_interface();
  *Machine = saved_machine;
  errorlog_attach(nullptr);
}

// The list must not hold more types than MachineSetup has CPU slots; the loop does not check.
MachineSetup test_setup(std::initializer_list<int> types, int frame_rate, int vblank_us) {
  MachineSetup s;
  int i = 0;
  for (int type : types) {
    s.cpus[i].type = type;
    s.cpus[i].clock = 1000000;
    ++i;
  }
  s.frame_rate = frame_rate;
  s.vblank_duration = vblank_us;
  s.bitmap_width = 256;
  s.bitmap_height = 262;
  s.visible_rect = {0, 255, 0, 239};
  return s;
}

