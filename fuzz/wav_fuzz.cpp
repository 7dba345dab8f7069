// WAV sample reader over arbitrary bytes, as a memory handle and a stream.
#include <cstdio>
#include <memory>

#include "core/host/files.h"
#include "formats/samples.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto* m = new OsdFile;
  m->storage = FILESTORE_MEMORY;
  m->data.assign(data, data + size);
  m->length = uint32_t(size);
  std::unique_ptr<Sample> a(wave_load_sample(m));
  osd_frelease(m);
  std::vector<uint8_t> copy(data, data + size);
  if (FILE* f = fmemopen(copy.data(), copy.size() ? copy.size() : 1, "rb")) {
    auto* s = new OsdFile;
    s->file = f;
    std::unique_ptr<Sample> b(wave_load_sample(s));
    osd_frelease(s);
  }
  return 0;
}
