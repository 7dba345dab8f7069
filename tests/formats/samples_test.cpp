/*
 * Tests the loading of RIFF WAVE samples, alone and as sets. `Wav` describes a file by fields that
 * a test can set to odd or false values, and build() turns them into bytes. The fixture writes
 * those bytes into a temporary directory and loads them back through the file layer, so each test
 * compares a decoded sample or expects null. SetUp resets the file layer before it sets the sample
 * path, and TearDown resets it again.
 */
#include "formats/samples.h"

#include <gtest/gtest.h>

#include "core/host/files.h"
#include "core/host/options.h"
#include "temp_dir.h"

namespace {

// Low byte first, as RIFF stores its numbers; bits above the low 16 are dropped.
void put16(std::string& s, int v) {
  s += char(v & 0xff);
  s += char((v >> 8) & 0xff);
}
void put32(std::string& s, uint32_t v) {
  put16(s, int(v & 0xffff));
  put16(s, int(v >> 16));
}

struct Wav {
  int format = 1, channels = 1, rate = 11025, bits = 8;
  // Both the declared and the real size of the chunk: build() cuts or zero-fills its 16 bytes of
  // fields to this length.
  uint32_t fmt_length = 16;
  std::string extra_chunk;  // placed before "fmt "
  // The explicit length is needed because the first byte is zero, where a plain C string would
  // end.
  std::string data = std::string("\x00\x80\xff\x7f", 4);
  int64_t data_length = -1;  // as declared; -1: the real length
  int64_t riff_length = -1;

  std::string build() const {
    std::string body = "WAVE" + extra_chunk + "fmt ";
    put32(body, fmt_length);
    std::string fmt;
    put16(fmt, format);
    put16(fmt, channels);
    put32(fmt, uint32_t(rate));
    put32(fmt, uint32_t(rate * bits / 8));
    put16(fmt, bits / 8);
    put16(fmt, bits);
    fmt.resize(fmt_length < 16 ? fmt_length : fmt_length, '\0');
    body += fmt;
    if (fmt_length & 1) body += '\0';
    body += "data";
    put32(body, uint32_t(data_length < 0 ? int64_t(data.size()) : data_length));
    body += data;
    std::string out = "RIFF";
    // The RIFF length counts what follows it, "WAVE" included, which is just what `body` holds.
    put32(out, uint32_t(riff_length < 0 ? int64_t(body.size()) : riff_length));
    return out + body;
  }
};

std::string chunk(const char* id, const std::string& payload) {
  std::string s = id;
  put32(s, uint32_t(payload.size()));
  s += payload;
  if (payload.size() & 1) s += '\0';
  return s;
}

class SamplesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fileio_reset();
    decompose_rom_sample_path("", dir.path().c_str());
    run_options.use_samples = 1;
  }
  void TearDown() override { fileio_reset(); }
  Sample* load(const Wav& w) { return load_bytes(w.build()); }
  // The caller owns the sample; the tests put it in a unique_ptr.
  Sample* load_bytes(const std::string& bytes) {
    dir.write("sys/t.wav", bytes);
    OsdFile* f = osd_fopen("sys", "t.wav", FILEKIND_SAMPLE, 0);
    EXPECT_NE(f, nullptr);
    Sample* s = wave_load_sample(f);
    osd_frelease(f);
    return s;
  }
  TempDir dir;
};

TEST_F(SamplesTest, ReadsEightAndSixteenBitPcm) {
  Wav w;
  w.extra_chunk = chunk("LIST", "odd");  // skipped, with its pad byte
  std::unique_ptr<Sample> s(load(w));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->length, 4);
  EXPECT_EQ(s->frequency, 11025);
  EXPECT_EQ(s->resolution, 8);
  EXPECT_EQ(s->data8()[0], -128);  // unsigned to signed
  EXPECT_EQ(s->data8()[1], 0);
  EXPECT_EQ(s->data8()[2], 127);
  Wav w16;
  w16.bits = 16;
  w16.fmt_length = 18;  // extended fmt: the rest is skipped
  w16.data = std::string("\x01\x80\xff\x7f", 4);
  s.reset(load(w16));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->resolution, 16);
  EXPECT_EQ(s->data16()[0], int16_t(0x8001));
  EXPECT_EQ(s->data16()[1], 0x7fff);
}

TEST_F(SamplesTest, BadFilesGiveNull) {
  Wav stereo;
  stereo.channels = 2;
  Wav adpcm;
  adpcm.format = 2;
  Wav bits12;
  bits12.bits = 12;
  Wav short_fmt;
  short_fmt.fmt_length = 14;
  Wav tiny_riff;
  tiny_riff.riff_length = 10;  // the chunks lie past the RIFF length
  for (const Wav* w : {&stereo, &adpcm, &bits12, &short_fmt, &tiny_riff}) EXPECT_EQ(load(*w), nullptr);
  std::string whole = Wav().build();
  // The whole file has 48 bytes. The cuts fall inside "RIFF" (3), inside "WAVE" (11), inside the
  // fields of "fmt " (30) and between the "data" id and its length (40).
  for (size_t cut : {size_t(3), size_t(11), size_t(30), size_t(40)}) EXPECT_EQ(load_bytes(whole.substr(0, cut)), nullptr) << cut;
  EXPECT_EQ(load_bytes("RIFX" + whole.substr(4)), nullptr);
}

TEST_F(SamplesTest, OversizedDataIsBoundedByTheFile) {
  Wav w;
  // Nearly 2 GB are declared but four bytes follow, and the length must come out as those four.
  w.data_length = 0x7fffffff;
  w.riff_length = 0x7fffffff;
  std::unique_ptr<Sample> s(load(w));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->length, 4);
}

TEST_F(SamplesTest, SampleSets) {
  dir.write("sys/a.wav", Wav().build());
  dir.write("shared/b.wav", Wav().build());
  dir.write("sys/bad.wav", std::string("junk"));
  const char* names[] = {"*shared", "a.wav", "", "b.wav", "bad.wav", "none.wav", nullptr};
  SampleSet* set = samples_load(names, "sys");
  ASSERT_NE(set, nullptr);
  // The starred name takes no slot, so sample[i] belongs to names[i + 1]. A file that is missing
  // or unreadable leaves its slot null and the set still loads.
  EXPECT_EQ(set->total, 5);
  EXPECT_NE(set->sample[0], nullptr);
  EXPECT_EQ(set->sample[1], nullptr);
  EXPECT_NE(set->sample[2], nullptr);  // from the shared set
  EXPECT_EQ(set->sample[3], nullptr);
  EXPECT_EQ(set->sample[4], nullptr);
  samples_free(set);
  const char* empty[] = {nullptr};
  EXPECT_EQ(samples_load(empty, "sys"), nullptr);
  run_options.use_samples = 0;
  EXPECT_EQ(samples_load(names, "sys"), nullptr);
  run_options.use_samples = 1;
}

}  // namespace
