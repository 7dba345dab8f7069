// Sound samples: WAV files (PCM, mono, 8 or 16 bits) loaded into sample
// sets for the sample-playing sound chip.
#pragma once
#include <cstdint>
#include <vector>

struct OsdFile;

struct Sample {
  int length = 0;      // bytes of data
  int frequency = 0;   // Hz
  int resolution = 8;  // 8 or 16 bits
  std::vector<uint8_t> data;  // signed 8-bit, or little-endian signed 16-bit
  const int8_t* data8() const { return reinterpret_cast<const int8_t*>(data.data()); }
  const int16_t* data16() const { return reinterpret_cast<const int16_t*>(data.data()); }
};

struct SampleSet {
  int total = 0;
  std::vector<Sample*> sample;  // null for a sample that did not load
};

// Reads a WAV file; null when it is not a readable PCM mono 8/16-bit WAV.
Sample* wave_load_sample(OsdFile* file);
// Loads the samples named in the null-ended list `names` (a first entry
// "*name" names a shared set searched too); null when samples are off or the
// list is empty.
SampleSet* samples_load(const char* const* names, const char* system);
void samples_free(SampleSet* set);
