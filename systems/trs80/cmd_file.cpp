// The /CMD record walker shared by the TRS-80 and the Colour Genie. The
// count of bytes left drives it as the ROM loaders do: a load block's head
// takes 4, each data byte 1, a 0x3C block's checksum is skipped uncounted.
#include "systems/trs80/cmd_file.h"

#include <cstdio>
#include <memory>
#include <new>
#include <string>

#include "core/driver.h"
#include "core/errorlog.h"
#include "core/host/files.h"
#include "core/host/options.h"
#include "core/image_problem.h"

void cmd_walk(const uint8_t* data, int length, const CmdRecordSink& sink) {
  int p = 0;
  // Past the end this gives 0 and still advances p, so a record head cut short is completed with
  // zeros and the p < length test then ends the walk.
  auto next = [&]() -> int { return p < length ? data[p++] : (p++, 0); };
  auto load = [&](int count, int address, int& n) {
    if (sink.block) sink.block(count, address);
    // The block ends at its own count or when the counted bytes run out. n is a reference, so the
    // walk below sees what was spent, and bytes past 0xffff are still read to keep p in step.
    for (; count > 0 && n > 0; --count, --n, ++address) {
      const int b = next();
      if (address <= 0xffff) sink.store(address, uint8_t(b));
    }
  };
  for (int n = length; n > 3 && p < length;) {
    switch (next()) {
      case 0x01:
      case 0x07: {
        const int len = next();
        const int address = next() | next() << 8;
        n -= 4;
        // The length includes the two address bytes: 3 gives 1 data byte, 0 gives 256 - 2 = 254
        // and 2 gives 256.
        load((len < 3 ? len + 256 : len) - 2, address, n);
        break;
      }
      case 0x3c: {
        const int count = next();
        const int address = next() | next() << 8;
        n -= 4;
        load(count, address, n);
        next();  // the checksum
        break;
      }
      case 0x02:
        // Type, length and address count 4 in all: 1 here and 3 in the case below, which a 0x78
        // record enters directly because it has no length byte.
        next();  // the length byte
        --n;
        [[fallthrough]];
      case 0x78: {
        const int low = next(), high = next();
        sink.transfer(uint8_t(low), uint8_t(high));
        n -= 3;
        break;
      }
      default:
        --n;
        break;
    }
  }
}

int cmd_load_image(int kind, int (*load)(const uint8_t* data, int length)) {
  const std::string& name = run_options.rom_names[0];
  if (name.empty()) return 0;
  OsdFile* f = osd_fopen(Machine->game->name, name.c_str(), kind, 0);
  if (!f) {
    logerror("%s cannot be opened\n", name.c_str());
    return image_refused(Machine->game->name, name, "cannot be opened");
  }
  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[CMD_FILE_MAX]);
  if (!buffer) {
    osd_frelease(f);
    return 7;
  }
  const int got = osd_fgetbytes(f, buffer.get(), CMD_FILE_MAX);
  osd_frelease(f);
  // The buffer is not cleared and is freed on return, so load must stay within the length it is
  // given and must not keep the pointer.
  return load(buffer.get(), got < 0 ? 0 : got);
}

std::string cmd_image_problem(const ImageStart& image) {
  bool found = false;
  // store has no work here but must be set: the walk calls store and transfer untested, and an
  // empty std::function throws.
  cmd_walk(image.bytes, int(image.count),
           {.store = [](int, uint8_t) {}, .transfer = [&](uint8_t, uint8_t) { found = true; },
            .block = [&](int, int) { found = true; }});
  return found ? "" : "not a /CMD program (no load block or transfer record)";
}
