// Save-state text reader over arbitrary bytes: sections and variables of
// every width loaded into buffers of exactly the asked size.
#include <vector>

#include "core/host/files.h"
#include "core/state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto* m = new OsdFile;
  m->storage = FILESTORE_MEMORY;
  m->data.assign(data, data + size);
  m->length = uint32_t(size);
  StateFile* s = state_attach(m, false);
  std::vector<uint8_t> b(17);
  std::vector<uint16_t> w(9);
  std::vector<uint32_t> l(5);
  for (const char* module : {"z80", "chip"}) {
    state_load_UINT8(s, module, 0, "A", b.data(), int(b.size()));
    state_load_UINT16(s, module, 0, "B", w.data(), int(w.size()));
    state_load_UINT32(s, module, 1, "C", l.data(), int(l.size()));
  }
  state_close(s);
  return 0;
}
