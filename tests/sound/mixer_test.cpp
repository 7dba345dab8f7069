#include <gtest/gtest.h>

#include <string>

#include "sound/mixer.h"

#include <cstdio>
#include <vector>

#include "core/host/files.h"
#include "sound/sound_fixture.h"

namespace {

// A settings file in memory: a stream holding `bytes`, read from the start.
struct LevelsFile {
  explicit LevelsFile(const std::vector<uint8_t>& bytes = {}) {
    file.file = std::tmpfile();
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file.file);
    std::rewind(file.file);
  }
  ~LevelsFile() { std::fclose(file.file); }
  std::vector<uint8_t> contents() {
    std::rewind(file.file);
    std::vector<uint8_t> out(64);
    out.resize(std::fread(out.data(), 1, out.size(), file.file));
    return out;
  }
  OsdFile file;
};

class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    voice_calls.clear();
    mix_reset_all();
    LevelsFile empty;  // no stored record: every stored level 255
    mix_levels_load(&empty.file);
  }
  VoiceCapture voices_;
};

TEST_F(MixerTest, LevelWordsAboveOneHundredAreReadOnTheByteScale) {
  struct { int word, level; } cases[] = {{255, 25}, {100, 100}, {101, 9}, {0, 0}, {mix_level_word(50, 2), 50}};
  for (auto c : cases) {
    int ch = mix_channel_claim(c.word);
    EXPECT_EQ(mix_channel_get_default_level(ch), c.level) << c.word;
    EXPECT_EQ(mix_channel_get_level(ch), c.level) << c.word;
  }
}

TEST_F(MixerTest, NamesShowThePan) {
  int left = mix_channel_claim(mix_level_word(100, 1));
  mix_channel_set_name(left, "SN76496 #0");
  EXPECT_STREQ(mix_channel_get_name(left), "SN76496 #0 (Lt)");
  mix_channel_claim(100);
  mix_channel_claim(100);
  int right = mix_channel_claim(mix_level_word(100, 2));
  EXPECT_EQ(right, 3);
  EXPECT_STREQ(mix_channel_get_name(right), "<channel #3> (Rt)");
  EXPECT_EQ(mix_channel_get_name(4), nullptr);
  mix_channel_set_name(right, std::string(60, 'x').c_str());  // cut to fit, pan kept
  EXPECT_EQ(std::string(mix_channel_get_name(right)), std::string(34, 'x') + " (Rt)");
  // No pan above 2 exists: such a word (0x7FFFFFFF, all ones) plays in the centre.
  int all_ones = mix_channel_claim(0x7fffffff);
  EXPECT_EQ(mix_channel_get_pan(all_ones), 0);
  EXPECT_EQ(mix_channel_get_default_level(all_ones), 25);
}

TEST_F(MixerTest, StoredLevelsReturnOnlyWhileDefaultsMatch) {
  std::vector<uint8_t> record(MIXER_LEVELS_RECORD, 255);
  record[0] = record[1] = 25;
  record[16] = 10;
  record[17] = 80;

  LevelsFile saved_file(record);
  mix_levels_load(&saved_file.file);
  mix_channel_claim(255);  // 25
  mix_channel_claim(255);
  EXPECT_EQ(mix_channel_get_level(0), 10);
  EXPECT_EQ(mix_channel_get_level(1), 80);

  LevelsFile out;
  mix_levels_save(&out.file);
  std::vector<uint8_t> saved = out.contents();
  ASSERT_EQ(saved.size(), 32u);
  EXPECT_EQ(saved, record);  // unused channels stored as 255

  mix_reset_all();
  LevelsFile again(record);
  mix_levels_load(&again.file);
  mix_channel_claim(255);
  EXPECT_EQ(mix_channel_get_level(0), 10);
  mix_channel_claim(50);  // the default changed: both fall back to their defaults
  EXPECT_EQ(mix_channel_get_level(0), 25);
  EXPECT_EQ(mix_channel_get_level(1), 50);

  mix_reset_all();
  LevelsFile short_file({record.begin(), record.begin() + 16});  // no user levels
  mix_levels_load(&short_file.file);
  mix_channel_claim(255);
  EXPECT_EQ(mix_channel_get_level(0), 25);  // the default stands in
}

TEST_F(MixerTest, VoiceGetsUserLevelTimesVolume) {
  int ch = mix_channel_claim(100);
  mix_channel_set_level(ch, 50);
  voice_calls.clear();
  mix_channel_set_volume(ch, 60);
  ASSERT_EQ(voice_calls.size(), 1u);
  EXPECT_EQ(voice_calls[0].op, "set_volume");
  EXPECT_EQ(voice_calls[0].volume, 30);

  int8_t sample[4] = {};
  mix_channel_play8(ch, sample, 4, 8000, 1);
  EXPECT_EQ(voice_calls.back().op, "play8");
  EXPECT_EQ(voice_calls.back().volume, 30);
  EXPECT_EQ(voice_calls.back().pan_or_loop, 1);

  // A streamed channel takes its level with each frame, not at once.
  int panned = mix_channel_claim(mix_level_word(100, 2));
  int16_t frame[8] = {};
  mix_channel_stream16(panned, frame, 16, 44100);
  EXPECT_EQ(voice_calls.back().op, "queue16");
  EXPECT_EQ(voice_calls.back().volume, 100);
  EXPECT_EQ(voice_calls.back().pan_or_loop, 2);
  voice_calls.clear();
  mix_channel_set_volume(panned, 40);
  mix_channel_set_level(panned, 50);
  EXPECT_TRUE(voice_calls.empty());
  mix_channel_stream16(panned, frame, 16, 44100);
  EXPECT_EQ(voice_calls.back().volume, 20);
}

TEST_F(MixerTest, SeventeenthChannelEndsTheProgram) {
  for (int i = 0; i < 16; ++i) mix_channel_claim(100);
  EXPECT_EXIT(mix_channel_claim(100), ::testing::ExitedWithCode(1),
              "Too many mixer channels \\(requested 17, available 16\\)");
}

TEST_F(MixerTest, JoinedClaimPastTheTableReportsItsWholeSize) {
  for (int i = 0; i < 14; ++i) mix_channel_claim(100);
  int levels[4] = {100, 100, 100, 100};
  EXPECT_EXIT(mix_channels_claim(4, levels), ::testing::ExitedWithCode(1),
              "Too many mixer channels \\(requested 18, available 16\\)");
  EXPECT_EQ(mix_channel_get_name(14), nullptr);  // nothing was claimed here
}

// The in-memory record of the settings file: a user level over 100 per
// cent (a damaged file) is applied as 100; the record of the claimed
// channels comes back out.
TEST_F(MixerTest, RecordInMemoryClampsUserLevels) {
  std::vector<uint8_t> record(MIXER_LEVELS_RECORD, 255);
  record[0] = record[1] = 25;
  record[16] = 200;
  record[17] = 40;
  mix_levels_from_record(record.data());
  mix_channel_claim(255);
  mix_channel_claim(255);
  EXPECT_EQ(mix_channel_get_level(0), 100);
  EXPECT_EQ(mix_channel_get_level(1), 40);
  std::vector<uint8_t> out(MIXER_LEVELS_RECORD, 0);
  mix_levels_to_record(out.data());
  record[16] = 100;
  EXPECT_EQ(out, record);
}

}  // namespace
