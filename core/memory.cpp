// Memory-map set-up and the run-time side of the dispatch: building each CPU's
// lookup tables from its maps, external blocks for rows beyond a region's end,
// context switching, ports, banks and run-time handler installs.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/cpuintrf.h"
#include "core/driver.h"
#include "core/errorlog.h"
#include "core/memory_internal.h"
#include "core/romload.h"

namespace mem_detail {
CpuMemory cpus[8];
int set_up_cpus = 0;
int current_cpu = -1;
}  // namespace mem_detail

using namespace mem_detail;

MemExternalBlock mem_external_blocks[MEM_EXTERNAL_BLOCKS];

namespace {

constexpr PortReadRange no_port_reads[] = {{}};
constexpr PortWriteRange no_port_writes[] = {{}};
const PortReadRange* current_port_read = no_port_reads;
const PortWriteRange* current_port_write = no_port_writes;
int current_port_mask = 0xffff;

bool valid_cpu(int cpu) { return cpu >= 0 && cpu < set_up_cpus; }

int bank_of(int code) { return code <= MAP_BANK1 && code >= MAP_BANK8 ? MAP_BANK1 - code + 1 : 0; }

// The element of a map row's code (not a function): its number, or -1 for
// plain memory that goes through mark_memory with element `memory`.
struct CodeElement {
  int element;
  int memory;  // element for mark_memory, or -1
};
CodeElement read_code_element(int code) {
  switch (code) {
    case MAP_NOTHING: return {MEM_ELEMENT_NOTHING, -1};
    case MAP_RAM:
    case MAP_ROM: return {-1, MEM_ELEMENT_RAM};
    default: break;
  }
  if (int n = bank_of(code)) return {n, -1};
  return {MEM_ELEMENT_NOTHING, -1};  // not a read code
}
CodeElement write_code_element(int code) {
  switch (code) {
    case MAP_NOTHING: return {MEM_ELEMENT_NOTHING, -1};
    case MAP_RAM: return {-1, MEM_ELEMENT_RAM};
    case MAP_ROM: return {MEM_ELEMENT_ROM, -1};
    case MAP_RAM_ROM: return {-1, MEM_ELEMENT_RAM_ROM};
    default: break;
  }
  if (int n = bank_of(code)) return {n, -1};
  return {MEM_ELEMENT_NOTHING, -1};
}

// One direction of the dispatch: its tables, second-level pool and counters.
template <typename Fn>
struct Direction {
  const char* word;  // "read" or "write" in the log lines
  const char* used_line;
  Fn* handler;
  int* offset;
  uint8_t** host;
  uint8_t (*pool)[MEM_POOL_ENTRIES];
  Fn nothing;  // the harmless function of elements that hold memory
  CodeElement (*code_element)(int code);
  int handler_count = MEM_ELEMENT_FIRST_HANDLER;
  int pool_count = 0;
  int bank_start[9] = {};
  uint8_t block_element[MEM_EXTERNAL_BLOCKS] = {};  // element of each block, 0 = none yet

  std::unique_ptr<uint8_t[]>& table(CpuMemory& c) const;
};

Direction<MemReadFn> reads{"read", "used read  elements %d/%d , functions %d/%d\n", mem_read_handler,
                           mem_read_offset, mem_read_host, mem_read_pool, read_nothing,
                           read_code_element};
Direction<MemWriteFn> writes{"write", "used write elements %d/%d , functions %d/%d\n", mem_write_handler,
                             mem_write_offset, mem_write_host, mem_write_pool, write_nothing,
                             write_code_element};

template <>
std::unique_ptr<uint8_t[]>& Direction<MemReadFn>::table(CpuMemory& c) const { return c.read_table; }
template <>
std::unique_ptr<uint8_t[]>& Direction<MemWriteFn>::table(CpuMemory& c) const { return c.write_table; }

template <typename Fn>
void log_used(const Direction<Fn>& d) {
  logerror(d.used_line, d.pool_count, MEM_POOL_TABLES, d.handler_count, MEM_ELEMENTS);
}

template <typename Fn>
void reset_direction(Direction<Fn>& d) {
  d.handler_count = MEM_ELEMENT_FIRST_HANDLER;
  d.pool_count = 0;
  std::fill(std::begin(d.bank_start), std::end(d.bank_start), 0);
  std::fill(std::begin(d.block_element), std::end(d.block_element), 0);
}


// --- external blocks ---

int block_count() {
  int n = 0;
  while (n < MEM_EXTERNAL_BLOCKS && mem_external_blocks[n].data) ++n;
  return n;
}

// The first block of the region that holds address a, or -1.
int find_block(int region, int64_t a) {
  for (int i = 0; i < MEM_EXTERNAL_BLOCKS && mem_external_blocks[i].data; ++i) {
    const MemExternalBlock& b = mem_external_blocks[i];
    if (b.region == region && b.start <= a && a <= b.end) return i;
  }
  return -1;
}

// The lowest start above a of the region's blocks (or limit).
int64_t next_block_start(int region, int64_t a, int64_t limit) {
  for (int i = 0; i < MEM_EXTERNAL_BLOCKS && mem_external_blocks[i].data; ++i) {
    const MemExternalBlock& b = mem_external_blocks[i];
    if (b.region == region && b.start > a) limit = std::min<int64_t>(limit, b.start);
  }
  return limit;
}

// A map row reduced to the bus's address space; false for a row outside it.
struct Span {
  int64_t start, end;
};
bool clamp_row(const CpuMemory& c, int start, int end, Span* out) {
  if (start < 0 || end < start || unsigned(start) > c.address_mask) return false;
  *out = {start, std::min<int64_t>(end, c.address_mask)};
  return true;
}

// Walks the read and write rows of a slot (up to the end rows).
template <typename Visit>
void for_each_row(const CpuSlot& slot, const CpuMemory& c, Visit visit) {
  Span s;
  for (const MemReadRange* r = slot.read_map; r && r->start != MAP_END; ++r)
    if (clamp_row(c, r->start, r->end, &s)) visit(s);
  for (const MemWriteRange* w = slot.write_map; w && w->start != MAP_END; ++w)
    if (clamp_row(c, w->start, w->end, &s)) visit(s);
}

// Host memory for the rows of a CPU that reach beyond the end of its region:
// from the lowest start of such rows, a block grows over every row that
// overlaps it; then the search goes on above it. (A row that ends exactly at
// the growing bound is taken in too, so that blocks never overlap.)
bool alloc_external_blocks(int cpu, const CpuSlot& slot) {
  const CpuMemory& c = cpus[cpu];
  int64_t size = c.memory_size;
  for (;;) {
    int64_t lowest = INT64_MAX;
    for_each_row(slot, c, [&](Span s) {
      if (s.end >= size) lowest = std::min(lowest, s.start);
    });
    if (lowest == INT64_MAX) return true;
    int64_t u = lowest;
    for (bool grown = true; grown;) {
      grown = false;
      for_each_row(slot, c, [&](Span s) {
        if (s.start <= u && s.end >= u) u = s.end + 1, grown = true;
      });
    }
    const int n = block_count();
    if (n >= MEM_EXTERNAL_BLOCKS - 1) {
      std::fprintf(stderr, "CPU #%d: memory map needs more than %d external memory blocks\n", cpu,
                   MEM_EXTERNAL_BLOCKS - 1);
      return false;
    }
    // Region memory (with its margins), since a host element's opcode base
    // is its block minus the block's start.
    uint8_t* data = region_allocate(size_t(u - lowest));
    if (!data) return false;
    std::memset(data, 0, size_t(u - lowest));
    mem_external_blocks[n] = {int(lowest), int(u - 1), c.region, data};
    size = u;
  }
}

// --- marking ranges in the lookup tables ---

// The second-level table behind a first-level entry, made on first use with
// every entry holding the entry's old element; null when the pool is spent.
template <typename Fn>
uint8_t* second_level(Direction<Fn>& d, uint8_t* entry) {
  if (*entry >= MEM_ELEMENTS) return d.pool[*entry - MEM_ELEMENTS];
  if (d.pool_count >= MEM_POOL_TABLES) {
    logerror("memory element size over \n");
    return nullptr;
  }
  uint8_t* t = d.pool[d.pool_count];
  std::memset(t, *entry, MEM_POOL_ENTRIES);
  *entry = uint8_t(MEM_ELEMENTS + d.pool_count++);
  return t;
}

// Sets the element of CPU addresses s..e: first-level entries covered whole
// take it directly, the entries covered in part through their second level.
template <typename Fn>
void mark_range(CpuMemory& c, Direction<Fn>& d, int64_t s, int64_t e, uint8_t element) {
  if (s > e) return;
  s >>= c.skip_bits;
  e >>= c.skip_bits;
  uint8_t* table = d.table(c).get();
  const int low = c.low_bits;
  const int64_t m = (int64_t(1) << low) - 1;
  const int64_t ss = s >> low, ee = e >> low;
  const bool head_part = (s & m) != 0, tail_part = (e & m) != m;
  const int64_t first_whole = head_part ? ss + 1 : ss, last_whole = tail_part ? ee - 1 : ee;
  for (int64_t i = first_whole; i <= last_whole; ++i) table[i] = element;
  if (head_part) {
    if (uint8_t* t = second_level(d, &table[ss]))
      std::fill(t + (s & m), t + (ss == ee ? e & m : m) + 1, element);
  }
  if (tail_part && !(head_part && ss == ee)) {  // (a range inside one entry is done)
    if (uint8_t* t = second_level(d, &table[ee])) std::fill(t, t + (e & m) + 1, element);
  }
}

// A new handler element for fn at offset; 0 when all 64 are in use.
template <typename Fn>
int new_element(Direction<Fn>& d, Fn fn, int offset, uint8_t* host = nullptr) {
  if (d.handler_count >= MEM_ELEMENTS) {
    logerror("%s memory hardware pattern over !\n", d.word);
    return 0;
  }
  const int e = d.handler_count++;
  d.handler[e] = fn;
  d.offset[e] = offset;
  d.host[e] = host;
  return e;
}

// Marks a range of plain memory (element 0, or 11 for RAM+ROM writes). Parts
// held by an external block become that block's memory element; parts that
// have no host memory at all become nothing rather than reach past the region.
template <typename Fn>
void mark_memory(CpuMemory& c, Direction<Fn>& d, int64_t s, int64_t e, uint8_t element) {
  for (int64_t pos = s; pos <= e;) {
    const int b = find_block(c.region, pos);
    if (b >= 0) {
      const MemExternalBlock& block = mem_external_blocks[b];
      const int64_t part_end = std::min<int64_t>(e, block.end);
      if (!d.block_element[b])
        d.block_element[b] = uint8_t(new_element(d, d.nothing, block.start, block.data));
      mark_range(c, d, pos, part_end, d.block_element[b] ? d.block_element[b] : MEM_ELEMENT_NOTHING);
      pos = part_end + 1;
      continue;
    }
    const int64_t part_end = std::min(e, next_block_start(c.region, pos, e + 1) - 1);
    const int64_t in_region_end = std::min<int64_t>(part_end, int64_t(c.memory_size) - 1);
    mark_range(c, d, pos, in_region_end, element);
    if (in_region_end < part_end) {
      const int64_t from = std::max(pos, in_region_end + 1);
      logerror("memory %08x-%08x lies beyond the region: mapped to nothing\n", unsigned(from),
               unsigned(part_end));
      mark_range(c, d, from, part_end, uint8_t(MEM_ELEMENT_NOTHING));
    }
    pos = part_end + 1;
  }
}

// One map row at set-up.
template <typename Fn>
void map_row(int cpu, Direction<Fn>& d, int start, int end, const MapHandler<Fn>& h) {
  CpuMemory& c = cpus[cpu];
  Span s;
  if (!clamp_row(c, start, end, &s)) return;
  if (h.is_function()) {
    if (int e = new_element(d, h.fn, start)) return mark_range(c, d, s.start, s.end, uint8_t(e));
    return mark_memory(c, d, s.start, s.end, MEM_ELEMENT_RAM);  // out of elements: memory
  }
  const CodeElement ce = d.code_element(h.code);
  if (ce.memory >= 0) return mark_memory(c, d, s.start, s.end, uint8_t(ce.memory));
  if (const int n = bank_of(h.code)) {
    d.bank_start[n] = d.offset[n] = start;
    mem_bank_base[n] = mem_host_pointer(cpu, start);
  }
  mark_range(c, d, s.start, s.end, uint8_t(ce.element));
}

// Rows are taken from the last to the first, so that an earlier row wins.
template <typename Row, typename Fn>
void map_rows(int cpu, Direction<Fn>& d, const Row* rows) {
  if (!rows) return;
  int n = 0;
  while (rows[n].start != MAP_END) ++n;
  while (n-- > 0) map_row(cpu, d, rows[n].start, rows[n].end, rows[n].handler);
}

// --- CPU set-up ---

bool setup_cpu(int cpu, const CpuSlot& slot) {
  CpuMemory& c = cpus[cpu];
  const int type = slot.type & CPU_TYPE_MASK;
  if (type >= CPU_TYPE_COUNT || !cpu_core_table()[type]) {
    std::fprintf(stderr, "CPU #%d: unknown CPU type %d\n", cpu, type);
    return false;
  }
  c.core = cpu_core_table()[type];
  c.high_bits = c.core->lookup_high_bits;
  c.low_bits = c.core->lookup_low_bits;
  c.skip_bits = c.core->lookup_skip_bits;
  // A row that names a bus's routines must have that bus's lookup geometry.
  for (const CpuBusSpec* g : cpu_bus_specs) {
    if (c.core->bus_read == g->read &&
        (g->high_bits != c.high_bits || g->low_bits != c.low_bits || g->skip_bits != c.skip_bits)) {
      std::fprintf(stderr, "CPU #%d: lookup bits %d/%d/%d do not fit its bus\n", cpu, c.high_bits,
                   c.low_bits, c.skip_bits);
      return false;
    }
  }
  c.address_mask = unsigned((int64_t(1) << (c.high_bits + c.low_bits + c.skip_bits)) - 1);
  c.region = slot.region;
  c.memory_base = mem_region_base(slot.region);
  c.memory_size = c.memory_base ? mem_region_size(slot.region) : 0;
  c.opcode_hook = nullptr;
  return true;
}

// CPU 0 fetches opcodes from the image that the lifecycle named (a separate
// decoded-opcode region), provided it is still one of the machine's regions.
uint8_t* opcode_image(int cpu, uint8_t* named) {
  const CpuMemory& c = cpus[cpu];
  if (cpu != 0 || !named) return c.memory_base;
  for (uint8_t* r : Machine->region_base)
    if (r && r == named) return named;
  return c.memory_base;
}

bool setup_ports(int cpu, const CpuSlot& slot) {
  CpuMemory& c = cpus[cpu];
  c.port_read.clear();
  c.port_write.clear();
  const PortReadRange* pr = slot.port_read_map ? slot.port_read_map : no_port_reads;
  for (;; ++pr) {
    if (!port_list_append(cpu, pr->start, pr->end, pr->handler, 0)) return false;
    if (pr->start == MAP_END) break;
  }
  const PortWriteRange* pw = slot.port_write_map ? slot.port_write_map : no_port_writes;
  for (;; ++pw) {
    if (!port_list_append_write(cpu, pw->start, pw->end, pw->handler, 0)) return false;
    if (pw->start == MAP_END) break;
  }
  const bool narrow = (slot.type & CPU_TYPE_MASK) == CPU_Z80 && !(slot.type & CPU_WIDE_PORTS);
  c.port_mask = narrow ? 0xff : 0xffff;
  return true;
}

// The CPU of the 21-bit bus (the HuC6280) fetches opcodes straight from its
// region's opcode image at any physical address, so the region and the image
// must cover the whole 2 MB space.
bool covers_fetch_space(int cpu) {
  const CpuMemory& c = cpus[cpu];
  if (c.core->bus_set_opcode_base != bus21_set_opcode_base) return true;
  constexpr int space = 1 << 21;
  int image_size = c.opcode_image == c.memory_base ? c.memory_size : 0;
  for (int i = 0; i < MAX_REGIONS; ++i)
    if (c.opcode_image && Machine->region_base[i] == c.opcode_image) image_size = Machine->region_size[i];
  if (c.memory_base && c.memory_size >= space && image_size >= space) return true;
  std::fprintf(stderr, "CPU #%d: memory region %d holds %d bytes, less than the 2 MB (%d bytes) it fetches from\n",
               cpu, c.region, c.memory_base ? std::min(c.memory_size, image_size) : 0, space);
  return false;
}

bool fail_setup() {
  mem_release();
  return false;
}

}  // namespace

// --- set-up and context ---

bool mem_setup_cpus() {
  uint8_t* const named_opcode_image = mem_rom_base;  // set by the lifecycle
  mem_release();
  reset_direction(reads);
  reset_direction(writes);
  const MachineSetup* setup = Machine->setup;
  if (!setup) return true;
  int count = 0;
  while (count < MAX_CPU && (setup->cpus[count].type & CPU_TYPE_MASK) != 0) ++count;
  set_up_cpus = count;

  bool wide = false;
  for (int i = 0; i < count; ++i) {
    if (!setup_cpu(i, setup->cpus[i])) return fail_setup();
    wide |= cpus[i].core->address_bits > 20;
  }
  // Blocks for every CPU whose rows reach past its region, also for systems
  // without a ROM list (their regions come from the image loader or nowhere).
  for (int i = 0; i < count; ++i)
    if (!alloc_external_blocks(i, setup->cpus[i])) return fail_setup();

  for (int i = 0; i < count; ++i) {
    CpuMemory& c = cpus[i];
    c.opcode_image = opcode_image(i, named_opcode_image);
    if (!covers_fetch_space(i)) return fail_setup();
    for (const MemWriteRange* w = setup->cpus[i].write_map; w && w->start != MAP_END; ++w) {
      if (w->base_out) *w->base_out = mem_host_pointer(i, w->start);
      if (w->size_out) *w->size_out = w->end - w->start + 1;
    }
    if (!setup_ports(i, setup->cpus[i])) return fail_setup();
  }

  reset_function_tables(wide);
  for (int i = 0; i < count; ++i) {
    CpuMemory& c = cpus[i];
    const size_t entries = size_t(1) << c.high_bits;
    c.read_table.reset(new (std::nothrow) uint8_t[entries]);
    c.write_table.reset(new (std::nothrow) uint8_t[entries]);
    if (!c.read_table || !c.write_table) return fail_setup();
    std::memset(c.read_table.get(), MEM_ELEMENT_UNMAPPED, entries);
    std::memset(c.write_table.get(), MEM_ELEMENT_UNMAPPED, entries);
  }
  for (int i = 0; i < count; ++i) map_rows(i, reads, setup->cpus[i].read_map);
  for (int i = 0; i < count; ++i) map_rows(i, writes, setup->cpus[i].write_map);
  log_used(reads);
  log_used(writes);
  return true;
}

void mem_release() {
  for (CpuMemory& c : cpus) {
    c.read_table.reset();
    c.write_table.reset();
    std::vector<PortReadRange>().swap(c.port_read);
    std::vector<PortWriteRange>().swap(c.port_write);
  }
  for (MemExternalBlock& b : mem_external_blocks) {
    region_release(b.data);
    b = {};
  }
  set_up_cpus = 0;
  mem_switch_to_cpu(-1);
}

void mem_switch_to_cpu(int cpu) {
  mem_opcode_element = 0;
  if (!valid_cpu(cpu)) {  // no context: everything unmapped
    current_cpu = -1;
    mem_read_lookup = mem_write_lookup = unmapped_lookup();
    mem_ram_base = mem_bank_base[0] = mem_operand_base = nullptr;
    mem_rom_base = mem_opcode_base = nullptr;
    mem_ram_size = 0;
    current_port_read = no_port_reads;
    current_port_write = no_port_writes;
    current_port_mask = 0xffff;
    current_hook = nullptr;
    current_set_opcode_base = bus16_set_opcode_base;
    return;
  }
  const CpuMemory& c = cpus[cpu];
  current_cpu = cpu;
  mem_read_lookup = c.read_table.get();
  mem_write_lookup = c.write_table.get();
  mem_ram_base = mem_bank_base[0] = mem_operand_base = c.memory_base;
  mem_ram_size = c.memory_size;
  mem_rom_base = mem_opcode_base = c.opcode_image;
  current_port_read = c.port_read.data();
  current_port_write = c.port_write.data();
  current_port_mask = c.port_mask;
  current_hook = c.opcode_hook;
  current_set_opcode_base = c.core->bus_set_opcode_base;
}

void mem_resume_cpu(int cpu) { resume_view(cpu); }

void mem_save_cpu_bases(int cpu) { save_live_bases(cpu); }

// --- ports ---

int io_port_read(int port) {
  port &= current_port_mask;
  for (const PortReadRange* r = current_port_read; r->start != MAP_END; ++r)
    if (r->start <= port && port <= r->end) return r->handler ? r->handler(port - r->start) : 0;
  if (errorlog)
    logerror("CPU #%d PC %04x: warning - read unmapped I/O port %02x\n", log_cpu(), log_pc(), port);
  return 0;
}

void io_port_write(int port, int data) {
  port &= current_port_mask;
  for (const PortWriteRange* r = current_port_write; r->start != MAP_END; ++r) {
    if (r->start <= port && port <= r->end) {
      if (r->handler) r->handler(port - r->start, data);
      return;
    }
  }
  if (errorlog)
    logerror("CPU #%d PC %04x: warning - write %02x to unmapped I/O port %02x\n", log_cpu(), log_pc(), data,
             port);
}

namespace {
template <typename Row, typename Fn>
Row* append_port(std::vector<Row>& list, const Row*& current, int cpu, int start, int end, Fn handler,
                 int first) {
  try {
    const Row row{start, end, handler};
    if (first) {
      list.insert(list.begin(), row);
    } else {
      list.push_back(row);
    }
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  if (cpu == current_cpu) current = list.data();  // the list may have moved
  return list.data();
}
}  // namespace

PortReadRange* port_list_append(int cpu, int start, int end, PortReadFn handler, int first) {
  if (cpu < 0 || cpu >= MAX_CPU) return nullptr;
  return append_port(cpus[cpu].port_read, current_port_read, cpu, start, end, handler, first);
}

PortWriteRange* port_list_append_write(int cpu, int start, int end, PortWriteFn handler, int first) {
  if (cpu < 0 || cpu >= MAX_CPU) return nullptr;
  return append_port(cpus[cpu].port_write, current_port_write, cpu, start, end, handler, first);
}

int port_install_read_handler(int cpu, int start, int end, PortReadFn handler) {
  return port_list_append(cpu, start, end, handler, 1) != nullptr;
}

int port_install_write_handler(int cpu, int start, int end, PortWriteFn handler) {
  return port_list_append_write(cpu, start, end, handler, 1) != nullptr;
}

// --- banks ---

void mem_set_bank_read_handler(int bank, MapHandler<MemReadFn> h) {
  if (bank < 1 || bank > 8) return;
  MemReadFn fn = read_nothing;
  int offset = 0;
  if (h.is_function()) {
    fn = h.fn, offset = reads.bank_start[bank];
  } else if (const int m = bank_of(h.code)) {
    fn = bank_read[m], offset = reads.bank_start[m];
  } else if (h.code == MAP_RAM || h.code == MAP_ROM) {
    fn = read_ram;
  }
  mem_read_handler[bank] = fn;
  mem_read_offset[bank] = offset;
}

void mem_set_bank_write_handler(int bank, MapHandler<MemWriteFn> h) {
  if (bank < 1 || bank > 8) return;
  MemWriteFn fn = write_nothing;
  int offset = 0;
  if (h.is_function()) {
    fn = h.fn, offset = writes.bank_start[bank];
  } else if (const int m = bank_of(h.code)) {
    fn = bank_write[m], offset = writes.bank_start[m];
  } else if (h.code == MAP_RAM) {
    fn = write_ram;
  } else if (h.code == MAP_ROM) {
    fn = write_rom;
  } else if (h.code == MAP_RAM_ROM) {
    fn = write_ram_rom;
  }
  mem_write_handler[bank] = fn;
  mem_write_offset[bank] = offset;
}

void mem_set_bank_base(int bank, uint8_t* base) {
  if (bank < 1 || bank > 8) return;
  mem_bank_base[bank] = base;
  if (mem_opcode_element == bank) {
    mem_opcode_element = 0xff;
    current_set_opcode_base(int(cpu_read_pc()));
  }
}

// --- run-time installs ---

namespace {
template <typename Fn>
uint8_t* install_handler(int cpu, int start, int end, const MapHandler<Fn>& h, Direction<Fn>& d) {
  logerror("Install new memory %s handler:\n", d.word);
  logerror("             cpu: %d\n", cpu);
  logerror("           start: 0x%08x\n", start);
  logerror("             end: 0x%08x\n", end);
  logerror(" handler address: 0x%08x\n",
           h.is_function() ? unsigned(reinterpret_cast<uintptr_t>(h.fn)) : unsigned(h.code));
  if (!valid_cpu(cpu)) return nullptr;
  CpuMemory& c = cpus[cpu];
  int element = -1, memory = -1;
  if (h.is_function()) {
    for (int i = 0; i < MEM_ELEMENTS; ++i) {
      if (d.handler[i] == h.fn && d.offset[i] == start) {
        logerror("handler match - use old one\n");
        element = i;
      }
    }
    if (element < 0) {
      if (d.handler_count >= MEM_ELEMENTS) {
        logerror("%s memory hardware pattern over !\n", d.word);
        logerror("Failed to install new memory handler.\n");
        return mem_host_pointer(cpu, start);
      }
      element = new_element(d, h.fn, start);
    }
  } else {
    const CodeElement ce = d.code_element(h.code);
    element = ce.element, memory = ce.memory;
  }
  Span s;
  if (clamp_row(c, start, end, &s)) {
    if (memory >= 0) {
      mark_memory(c, d, s.start, s.end, uint8_t(memory));
    } else {
      mark_range(c, d, s.start, s.end, uint8_t(element));
    }
  }
  logerror("Done installing new memory handler.\n");
  log_used(d);
  return mem_host_pointer(cpu, start);
}
}  // namespace

uint8_t* mem_install_read_handler(int cpu, int start, int end, MapHandler<MemReadFn> h) {
  return install_handler(cpu, start, end, h, reads);
}

uint8_t* mem_install_write_handler(int cpu, int start, int end, MapHandler<MemWriteFn> h) {
  return install_handler(cpu, start, end, h, writes);
}

void mem_set_opcode_hook(int cpu, OpcodeHook hook) {
  if (cpu >= 0 && cpu < MAX_CPU) cpus[cpu].opcode_hook = hook;
}

// --- host memory ---

uint8_t* mem_host_pointer(int cpu, int a) {
  if (!valid_cpu(cpu)) return nullptr;
  const CpuMemory& c = cpus[cpu];
  if (const int b = find_block(c.region, a); b >= 0)
    return mem_external_blocks[b].data + (a - mem_external_blocks[b].start);
  if (a < 0 || a >= c.memory_size) return nullptr;  // no memory behind it
  return c.memory_base + a;
}

uint8_t* mem_find_write_range(int cpu, int a, int* first, int* last) {
  if (!valid_cpu(cpu)) return nullptr;
  const CpuMemory& c = cpus[cpu];
  if (const int b = find_block(c.region, a); b >= 0) {
    *first = mem_external_blocks[b].start;
    *last = mem_external_blocks[b].end;
    return mem_external_blocks[b].data;
  }
  *first = 0;
  *last = c.memory_size - 1;
  return c.memory_base;
}

// --- regions ---

namespace {
int region_index(int n) {
  if (n < 0) return -1;
  if (n < MAX_REGIONS) return n;
  for (int i = 0; i < MAX_REGIONS; ++i)
    if ((Machine->region_type[i] & 0x0fffffffu) == unsigned(n)) return i;
  return -1;
}
}  // namespace

uint8_t* mem_region_base(int n) {
  const int i = region_index(n);
  return i < 0 ? nullptr : Machine->region_base[i];
}

int mem_region_size(int n) {
  const int i = region_index(n);
  return i < 0 ? 0 : Machine->region_size[i];
}
