// A bus for the disk controllers' tests: 1 MB of RAM as region 0 behind an
// 8086 slot's 20-bit lookup (the CPU never runs), the core's timers on a
// manual clock, and disk images made from bytes in temporary files.
#pragma once
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "chips/manual_clock.h"
#include "core/cpuintrf.h"
#include "core/driver.h"
#include "core/host/files.h"
#include "core/memory.h"
#include "cpu/cpu_table.h"
#include "systems/pc/pc.h"
#include "systems/pc/pc_board.h"
#include "systems/pc/pc_fdc.h"
#include "systems/pc/pc_hdc.h"

class PcBus {
 public:
  PcBus() : clock_(PC_CPU_CLOCK) {
    saved_ = *Machine;
    static constexpr MemReadRange reads[] = {{.start = 0, .end = 0xfffff, .handler = MAP_RAM}, {}};
    static constexpr MemWriteRange writes[] = {{.start = 0, .end = 0xfffff, .handler = MAP_RAM}, {}};
    static MachineSetup setup;
    setup.cpus[0] = {.type = CPU_I86, .clock = PC_CPU_CLOCK, .region = 0, .read_map = reads, .write_map = writes};
    Machine->setup = &setup;
    Machine->region_base[0] = ram.data();
    Machine->region_size[0] = int(ram.size());
    cpu_set_core_table(cpu_cores);
    mem_setup_cpus();
    mem_switch_to_cpu(0);
    pc_board = PcBoard{};
    pc_fdc = PcFdc{};
    pc_hdc = PcHdc{};
  }
  ~PcBus() {
    pc_disk_image_close();
    mem_release();
    cpu_set_core_table(nullptr);
    *Machine = saved_;
  }
  PcBus(const PcBus&) = delete;
  PcBus& operator=(const PcBus&) = delete;

  // An image of these bytes in a temporary file, opened for update.
  static OsdFile* image(const std::vector<uint8_t>& bytes) {
    auto* f = new OsdFile;
    f->file = std::tmpfile();
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f->file);
    std::fflush(f->file);
    return f;
  }
  // The image file at `path` (an absolute path) opened for update by the
  // file layer, as the machine opens its disks.
  static OsdFile* image_file(const std::string& path) {
    fileio_reset();
    decompose_rom_sample_path("/", "");
    OsdFile* f = osd_fopen("pccga", path.c_str(), FILEKIND_IMAGE_UPDATE, 1);
    fileio_reset();
    return f;
  }
  static void insert_floppy(int drive, const std::vector<uint8_t>& bytes, int sectors = 9, int heads = 2) {
    insert_floppy(drive, image(bytes), int64_t(bytes.size()), sectors, heads);
  }
  static void insert_floppy(int drive, OsdFile* f, int64_t size, int sectors = 9, int heads = 2) {
    pc_disks.floppy[drive] = f;
    pc_disks.floppy_size[drive] = size;
    pc_fdc.drive[drive].sectors = sectors, pc_fdc.drive[drive].heads = heads, pc_fdc.drive[drive].n = 2;
  }
  static void insert_hard_disk(int unit, const std::vector<uint8_t>& bytes) {
    insert_hard_disk(unit, image(bytes), int64_t(bytes.size()));
  }
  static void insert_hard_disk(int unit, OsdFile* f, int64_t size) {
    pc_disks.hard_disk[unit] = f;
    pc_disks.hard_disk_size[unit] = size;
  }
  static std::vector<uint8_t> file_bytes(OsdFile* f) {
    std::fflush(f->file);
    std::fseek(f->file, 0, SEEK_END);
    std::vector<uint8_t> bytes(size_t(std::ftell(f->file)));
    std::fseek(f->file, 0, SEEK_SET);
    if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), f->file) != bytes.size()) bytes.clear();
    return bytes;
  }

  // DMA channel `c` set up for `count` + 1 bytes at `address` (transfer type
  // 1 writes memory, 2 reads it), unmasked.
  static void dma(int c, int type, uint32_t address, int count) {
    static constexpr int page_port[4] = {7, 3, 1, 2};
    pc_dma8237_w(11, 0x40 | type << 2 | c);
    pc_dma8237_w(12, 0);
    pc_dma8237_w(2 * c, int(address & 0xff));
    pc_dma8237_w(2 * c, int(address >> 8 & 0xff));
    pc_dma8237_w(2 * c + 1, count & 0xff);
    pc_dma8237_w(2 * c + 1, count >> 8 & 0xff);
    pc_dma_page_w(page_port[c], int(address >> 16));
    pc_dma8237_w(10, c);
  }

  void run_seconds(double s) { clock_.run_seconds(s); }

  std::vector<uint8_t> ram = std::vector<uint8_t>(0x100000);

 private:
  ManualClock clock_;
  MachineInstance saved_;
};
