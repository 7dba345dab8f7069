/*
 * Turns phoneme bytes into sample playback on one mixer channel. Loading stores the sample set and
 * the channel in file-level state that speaking and the busy poll then use, so it has to come
 * first. Each spoken byte selects a sample by its low six bits and shifts its volume and rate by
 * the top two.
 */
#include "sound/votrax.h"

#include "core/driver.h"
#include "core/errorlog.h"
#include "formats/samples.h"
#include "sound/mixer.h"

const char* const votrax_phoneme_names[65] = {
    "EH3", "EH2", "EH1", "PA0", "DT",  "A1",  "A2",  "ZH",  "AH2", "I3",  "I2",  "I1",  "M",   "N",   "B",   "V",
    "CH",  "SH",  "Z",   "AW1", "NG",  "AH1", "OO1", "OO",  "L",   "K",   "J",   "H",   "G",   "F",   "D",   "S",
    "A",   "AY",  "Y1",  "UH3", "AH",  "P",   "O",   "I",   "U",   "Y",   "T",   "R",   "E",   "W",   "AE",  "AE1",
    "AW2", "UH2", "UH1", "UH",  "O2",  "O1",  "IU",  "U1",  "THV", "TH",  "ER",  "EH",  "E1",  "AW",  "PA1", "STOP",
    nullptr,
};

namespace {

// Index of "STOP" in the name table.
constexpr int PHONEME_STOP = 63;
SampleSet* set = nullptr;
int speech_channel = 0;
int base_frequency = 8000;
int base_volume = 230;

}  // namespace

void votrax_samples_load(int channel) {
  samples_free(set);
  set = samples_load(votrax_phoneme_names, "votrax");
  speech_channel = channel;
  base_frequency = 8000;
  base_volume = 230;
}

void votrax_samples_free() {
  samples_free(set);
  set = nullptr;
}

void votrax_speak_byte(int byte) {
  const int phoneme = byte & 0x3f, intonation = (byte >> 6) & 3;
  logerror("Speech : %s at intonation %d\n", votrax_phoneme_names[phoneme], intonation);
  // Silences the phoneme still playing; other phonemes without a sample leave it running.
  if (phoneme == PHONEME_STOP) mix_channel_halt(speech_channel);
  if (!set || phoneme >= set->total || !set->sample[phoneme]) return;
  // The volume on the 0-255 scale of the samples, brought to the mixer's
  // 0-100 the same way: 230 + intonation x 800 / 255 is 230 to 239.
  const int volume = base_volume + intonation * 800 / 255;
  // Intonation 0 gives 90, intonation 3 gives 93; the rate rises likewise from 8,000 to 8,768 Hz.
  mix_channel_set_volume(speech_channel, volume * 100 / 255);
  const Sample& s = *set->sample[phoneme];
  mix_channel_play8(speech_channel, s.data8(), s.length, base_frequency + 256 * intonation, 0);
}

int votrax_busy() {
  if (Machine->audio_rate == 0) return -1;
  return mix_channel_stopped(speech_channel) == 0 ? 1 : 0;
}
