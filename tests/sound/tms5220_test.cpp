#include "sound/tms5220.h"

#include <gtest/gtest.h>

#include <vector>

#include "harness/frame_check.h"
#include "sound/sndintrf.h"
#include "sound/sound_fixture.h"

namespace {

// An LPC bit stream as the chip reads it: bytes filled from bit 0 up, each
// field written with its most significant bit first.
class LpcScript {
 public:
  LpcScript& field(int value, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
      if (used_ == 0) bytes.push_back(0);
      bytes.back() = uint8_t(bytes.back() | ((value >> i) & 1) << used_);
      used_ = (used_ + 1) & 7;
    }
    return *this;
  }
  // A voiced frame (pitch code not 0) carries k1-k10, an unvoiced one k1-k4.
  LpcScript& frame(int energy, int pitch, const std::vector<int>& k) {
    static constexpr int widths[10] = {5, 5, 4, 4, 4, 4, 4, 3, 3, 3};
    field(energy, 4).field(0, 1).field(pitch, 6);
    for (size_t i = 0; i < (pitch ? 10u : 4u); ++i) field(k[i], widths[i]);
    return *this;
  }
  LpcScript& repeat(int energy, int pitch) { return field(energy, 4).field(1, 1).field(pitch, 6); }
  LpcScript& silent() { return field(0, 4); }
  LpcScript& stop() { return field(15, 4); }
  std::vector<uint8_t> bytes;

 private:
  int used_ = 0;
};

// Near-neutral reflection coefficients, and a vowel-like set.
const std::vector<int> FLAT = {23, 9, 8, 6, 7, 6, 6, 3, 3, 3};
const std::vector<int> VOWEL = {5, 20, 12, 9, 10, 8, 7, 4, 4, 4};

int irqs = 0;
void count_irq() { ++irqs; }

class Tms5220Test : public ::testing::Test {
 protected:
  void SetUp() override {
    irqs = 0;
    tms5220_reset_chip();
    tms5220_set_irq_callback(count_irq);
    tms5220_seed_random(1);
  }
  std::vector<int> render(int count) {
    std::vector<int8_t> out(static_cast<size_t>(count));
    tms5220_render(out.data(), count);
    return {out.begin(), out.end()};
  }
  // Speaks a script as a program would: the speak-external command, then
  // bytes whenever the FIFO has room, rendering 25 samples at a time.
  std::vector<int> speak(const LpcScript& script, int samples) {
    tms5220_data_write(0x60);
    size_t next = 0;
    std::vector<int> out;
    while (int(out.size()) < samples) {
      while (next < script.bytes.size() && tms5220_fifo_ready()) tms5220_data_write(script.bytes[next++]);
      std::vector<int> part = render(25);
      out.insert(out.end(), part.begin(), part.end());
    }
    return out;
  }
};

TEST_F(Tms5220Test, SpeakExternalCommandIsBits6To4Set110) {
  struct {
    int byte;
    bool starts;
  } cases[] = {{0x60, true}, {0x6f, true}, {0xe3, true}, {0x70, false}, {0x20, false}};
  for (const auto& c : cases) {
    SetUp();
    tms5220_data_write(c.byte);
    render(10);
    EXPECT_EQ((tms5220_status_bits() & TMS5220_BUFFER_EMPTY) != 0, c.starts) << std::hex << c.byte;
    EXPECT_EQ(irqs, c.starts ? 1 : 0) << std::hex << c.byte;  // buffer empty, raised by the command
  }
}

TEST_F(Tms5220Test, FifoHoldsSixteenAndSpeechWaitsForNine) {
  for (int i = 0; i < 14; ++i) tms5220_data_write(0x55);
  EXPECT_EQ(tms5220_fifo_ready(), 1);
  tms5220_data_write(0x55);
  EXPECT_EQ(tms5220_fifo_ready(), 0);  // 15 bytes: not ready
  EXPECT_EQ(tms5220_status_bits() & TMS5220_BUFFER_LOW, 0);

  SetUp();
  LpcScript s;
  s.frame(9, 40, VOWEL).frame(9, 40, VOWEL);
  tms5220_data_write(0x60);
  for (int i = 0; i < 8; ++i) tms5220_data_write(s.bytes[size_t(i)]);
  render(50);
  EXPECT_EQ(tms5220_status_bits() & TMS5220_TALK_STATUS, 0);  // 8 bytes: still waiting
  tms5220_data_write(s.bytes[8]);
  render(50);
  EXPECT_NE(tms5220_status_bits() & TMS5220_TALK_STATUS, 0);
}

TEST_F(Tms5220Test, SeventeenthByteIsDroppedAndStatusReadClearsOnlyThePendingFlag) {
  for (int i = 0; i < 16; ++i) tms5220_data_write(0x70);
  tms5220_data_write(0x60);  // the 17th: dropped, so no command ever arrives
  render(10);
  EXPECT_EQ(tms5220_status_bits() & TMS5220_BUFFER_EMPTY, 0);
  EXPECT_EQ(tms5220_irq_pending(), 0);

  tms5220_data_write(0x60);
  render(10);
  EXPECT_EQ(tms5220_irq_pending(), 1);
  const int status = tms5220_status_bits();
  EXPECT_NE(status & TMS5220_BUFFER_EMPTY, 0);
  EXPECT_EQ(tms5220_irq_pending(), 0);
  EXPECT_EQ(tms5220_status_bits(), status);  // the bits stay
}

TEST_F(Tms5220Test, SilentFirstFrameAndStopFrame) {
  LpcScript s;
  s.silent().frame(10, 40, VOWEL).frame(10, 40, VOWEL).stop();
  // The first frame is looked at to start talking and then played, so the
  // silent frame covers samples 0-399; the stop frame ends speech at 800.
  const std::vector<int> out = speak(s, 1000);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(out[size_t(i)], 0) << i;
  bool sound = false;
  for (int i = 400; i < 600; ++i) sound |= out[size_t(i)] != 0;
  EXPECT_TRUE(sound);
  // The stop frame ends speech with an interrupt; nothing after it.
  EXPECT_EQ(tms5220_status_bits() & TMS5220_TALK_STATUS, 0);
  for (size_t i = 800; i < out.size(); ++i) ASSERT_EQ(out[i], 0) << i;
  EXPECT_GE(irqs, 1);
}

TEST_F(Tms5220Test, VoicedPitchCode40RepeatsEvery69Samples) {
  LpcScript s;
  for (int f = 0; f < 40; ++f) s.frame(11, 40, FLAT);
  const std::vector<int> out = speak(s, 8000);
  const std::vector<int> steady(out.begin() + 1000, out.begin() + 7000);
  const int period = repeat_period(steady, 20, 160);
  EXPECT_NEAR(8000.0 / period, 8000.0 / 69, 8000.0 / 69 * 0.01);  // 115.9 Hz
}

// Voiced, repeated, unvoiced (seeded noise) and stop frames through the whole
// path: parser, interpolation, both excitations and the lattice. The hash was
// taken from this renderer once its pieces passed the tests above; it guards
// against changes to the synthesis.
TEST_F(Tms5220Test, GoldenRenderOfAWholeScript) {
  LpcScript s;
  s.frame(12, 30, VOWEL).repeat(12, 32).frame(8, 0, {10, 14, 7, 9}).frame(13, 45, FLAT).repeat(6, 45).stop();
  const std::vector<int> out = speak(s, 1400);
  for (size_t i = 1200; i < out.size(); ++i) ASSERT_EQ(out[i], 0) << "speech ends with the stop frame";
  std::vector<uint8_t> bytes(out.begin(), out.end());
  EXPECT_EQ(fnv1a(bytes), 0x72412b83f6f2c14aull) << std::hex << fnv1a(bytes);
}

class Tms5220Interface : public SoundMachineTest {};

TEST_F(Tms5220Interface, FrameGeometryFromTheClock) {
  Tms5220Config cfg{640000, 100, nullptr};
  ASSERT_EQ(start({{SOUND_TMS5520, &cfg}}, 44100, 16, 60), 0);
  EXPECT_EQ(tms5220_frame_length(), 133);
  EXPECT_EQ(tms5220_rate(), 7980);
  // A data write renders only with 100 samples due; a status read always.
  set_frame_time(50.0 / 7980);
  tms5220_byte_write(0x60);
  EXPECT_EQ(tms5220_irq_pending(), 0);  // not yet read: the command waits in the FIFO
  tms5220_status_fetch();
  EXPECT_NE(tms5220_status_bits() & TMS5220_BUFFER_EMPTY, 0);
  snd_system_update();
  ASSERT_FALSE(voice_calls.empty());
  EXPECT_EQ(voice_calls.back().op, "queue8");
  EXPECT_EQ(voice_calls.back().length, 133);
  EXPECT_EQ(voice_calls.back().rate, 7980);
}

}  // namespace
