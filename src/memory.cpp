// Placeholder memory system: a flat view of the current CPU's region, so that
// every layer links while the real dispatch is being written.
#include "memory.h"

#include "driver.h"

// All these pointers start null, and the routines below leave them so; byte access on the 16-bit
// bus has an effect only once mem_ram_base is pointed at memory.
uint8_t* mem_opcode_base = nullptr;
uint8_t* mem_operand_base = nullptr;
uint8_t* mem_ram_base = nullptr;
uint8_t* mem_rom_base = nullptr;
uint8_t* mem_bank_base[9] = {};
uint8_t mem_opcode_element = 0;
uint8_t* mem_current_base = nullptr;

// Reports success without building any table, so a caller that checks the result carries on.
bool mem_setup_cpus() { return true; }
void mem_release() {}
void mem_switch_to_cpu(int) {}
void mem_save_cpu_bases(int) {}

// The mask wraps the address: 0x12345 reads offset 0x2345. The buffer must therefore span 64 KB; a
// null base reads as 0.
int bus16_read_byte(int a) { return mem_ram_base ? mem_ram_base[a & 0xffff] : 0; }
// Keeps the low byte only, so 0x1ff is stored as 0xff.
void bus16_write_byte(int a, int d) { if (mem_ram_base) mem_ram_base[a & 0xffff] = uint8_t(d); }
void bus16_set_opcode_base(int) {}
int bus16be_read_byte(int) { return 0; }
int bus16be_read_word(int) { return 0; }
void bus16be_write_byte(int, int) {}
void bus16be_write_word(int, int) {}
void bus16be_set_opcode_base(int) {}
int bus20_read_byte(int) { return 0; }
void bus20_write_byte(int, int) {}
void bus20_set_opcode_base(int) {}
int bus21_read_byte(int) { return 0; }
void bus21_write_byte(int, int) {}
void bus21_set_opcode_base(int) {}
int bus24_read_byte(int) { return 0; }
int bus24_read_word(int) { return 0; }
int bus24_read_long(int) { return 0; }
void bus24_write_byte(int, int) {}
void bus24_write_word(int, int) {}
void bus24_write_long(int, int) {}
void bus24_set_opcode_base(int) {}
int io_port_read(int) { return 0; }
void io_port_write(int, int) {}
void mem_set_bank_read_handler(int, MapHandler<MemReadFn>) {}
void mem_set_bank_write_handler(int, MapHandler<MemWriteFn>) {}
// Drops the handler and returns null, so the result must not be dereferenced.
uint8_t* mem_install_read_handler(int, int, int, MapHandler<MemReadFn>) { return nullptr; }
uint8_t* mem_install_write_handler(int, int, int, MapHandler<MemWriteFn>) { return nullptr; }
void mem_set_opcode_hook(int, OpcodeHook) {}
uint8_t* mem_host_pointer(int, int) { return nullptr; }
int mem_unmapped_read(int) { return 0; }
void mem_unmapped_write(int, int) {}
// The range check comes first, so a bad index never touches Machine; a valid one needs Machine
// set.
uint8_t* mem_region_base(int n) { return n >= 0 && n < MAX_REGIONS ? Machine->region_base[n] : nullptr; }
int mem_region_size(int n) { return n >= 0 && n < MAX_REGIONS ? Machine->region_size[n] : 0; }
