// The /CMD record walker shared by the TRS-80 and the Colour Genie. The
// count of bytes left drives it as the ROM loaders do: a load block's head
// takes 4, each data byte 1, a 0x3C block's checksum is skipped uncounted.
#include "systems/trs80/cmd_file.h"

void cmd_walk(const uint8_t* data, int length, const CmdRecordSink& sink) {
  int p = 0;
  auto next = [&]() -> int { return p < length ? data[p++] : (p++, 0); };
  auto load = [&](int count, int address, int& n) {
    if (sink.block) sink.block(count, address);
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
