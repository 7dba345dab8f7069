#include "formats/samples.h"

#include <climits>
#include <cstring>
#include <new>
#include <string>

#include "core/host/files.h"
#include "core/host/options.h"

namespace {

bool read_u32(OsdFile* f, uint32_t* v) {
  uint8_t b[4];
  if (osd_fgetbytes(f, b, 4) != 4) return false;
  *v = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  return true;
}

bool read_u16(OsdFile* f, uint16_t* v) {
  uint8_t b[2];
  if (osd_fgetbytes(f, b, 2) != 2) return false;
  *v = uint16_t(b[0] | b[1] << 8);
  return true;
}

// Seeks to `pos` when it lies within `end` (the RIFF data) and within what
// osd_fseek can reach: a chunk length near 4 GB must fail, not wrap the
// position back into the file's own bytes.
bool seek_within(OsdFile* f, uint64_t pos, uint64_t end) {
  return pos <= end && pos <= uint64_t(INT_MAX) && osd_fseek(f, int(pos), 0) == 0;
}

// Skips chunks up to the one named `id` within the RIFF data; its length in
// `length`, the file positioned at its data. `pos` tracks the file offset.
bool find_chunk(OsdFile* f, const char* id, uint64_t riff_end, uint64_t& pos, uint32_t* length) {
  for (;;) {
    if (pos + 8 > riff_end) return false;
    char name[4];
    if (osd_fgetbytes(f, name, 4) != 4 || !read_u32(f, length)) return false;
    pos += 8;
    if (std::memcmp(name, id, 4) == 0) return true;
    // Chunks are padded to an even length.
    pos += uint64_t(*length) + (*length & 1);
    if (!seek_within(f, pos, riff_end)) return false;
  }
}

}  // namespace

Sample* wave_load_sample(OsdFile* f) {
  if (!f) return nullptr;
  char tag[4];
  uint32_t riff_length;
  if (osd_fgetbytes(f, tag, 4) != 4 || std::memcmp(tag, "RIFF", 4) != 0) return nullptr;
  if (!read_u32(f, &riff_length)) return nullptr;
  if (osd_fgetbytes(f, tag, 4) != 4 || std::memcmp(tag, "WAVE", 4) != 0) return nullptr;
  const uint64_t riff_end = 8 + uint64_t(riff_length);
  uint64_t pos = 12;

  uint32_t length;
  if (!find_chunk(f, "fmt ", riff_end, pos, &length) || length < 16) return nullptr;
  uint16_t format, channels, bits;
  uint32_t rate, skip;
  if (!read_u16(f, &format) || format != 1) return nullptr;
  if (!read_u16(f, &channels) || channels != 1) return nullptr;
  // A rate of 0 Hz, or one beyond an int, cannot be played.
  if (!read_u32(f, &rate) || rate == 0 || rate > uint32_t(INT_MAX)) return nullptr;
  if (!read_u32(f, &skip) || !read_u16(f, &format)) return nullptr;  // byte rate, block align
  if (!read_u16(f, &bits) || (bits != 8 && bits != 16)) return nullptr;
  pos += uint64_t(length) + (length & 1);
  if (!seek_within(f, pos, riff_end)) return nullptr;

  if (!find_chunk(f, "data", riff_end, pos, &length)) return nullptr;
  // The data is bounded by what the file holds, whatever the header claims.
  const int file_length = osd_flength(f);
  if (file_length < 0) return nullptr;
  uint64_t left = uint64_t(file_length) > pos ? uint64_t(file_length) - pos : 0;
  if (length > left) length = uint32_t(left);
  if (bits == 16) length &= ~1u;
  auto* s = new (std::nothrow) Sample;
  if (!s) return nullptr;
  try {
    s->data.resize(length);
  } catch (const std::bad_alloc&) {
    delete s;
    return nullptr;
  }
  if (osd_fgetbytes(f, s->data.data(), int(length)) != int(length)) {
    delete s;
    return nullptr;
  }
  s->length = int(length);
  s->frequency = int(rate);
  s->resolution = bits;
  if (bits == 8)
    for (uint8_t& b : s->data) b = uint8_t(b - 128);
  return s;
}

SampleSet* samples_load(const char* const* names, const char* system) {
  if (!run_options.use_samples || !names || !names[0]) return nullptr;
  const char* shared = nullptr;
  if (names[0][0] == '*') shared = *names++ + 1;
  auto* set = new SampleSet;
  for (const char* const* n = names; *n; n++) set->total++;
  set->sample.assign(size_t(set->total), nullptr);
  for (int i = 0; i < set->total; i++) {
    const char* name = names[i];
    if (!name[0]) continue;
    OsdFile* f = osd_fopen(system, name, FILEKIND_SAMPLE, 0);
    if (!f && shared) f = osd_fopen(shared, name, FILEKIND_SAMPLE, 0);
    if (!f) continue;
    set->sample[size_t(i)] = wave_load_sample(f);
    osd_frelease(f);
  }
  return set;
}

void samples_free(SampleSet* set) {
  if (!set) return;
  for (Sample* s : set->sample) delete s;
  delete set;
}
