/*
 * Mixes up to AUDIO_MAX_VOICES sampled voices into 16-bit blocks for the one open output device.
 * Set-up runs AInitialize, AOpenAudio, AOpenVoices, ACreateAudioVoice, then APrimeVoice with a
 * wave from ACreateAudioData, then AStartVoice. Blocks leave by one of two paths: a device with
 * its own thread calls audio_kit_render, or AUpdateAudioEx renders a block and hands it to the
 * device. Both paths and the voice calls share one Kit record under one lock.
 */
#include "platform/audio_kit.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

// A default-constructed record is the free, silent state, so freeing a slot is just assigning
// KitVoice{}.
struct KitVoice {
  bool created = false;
  AudioWave* wave = nullptr;
  bool playing = false;
  uint64_t position = 0;  // samples, 16.16 fixed point
  long frequency = 0;
  int volume = 0;
  // 0 is hard left and 255 hard right.
  int pan = 128;
};

struct Kit {
  std::vector<std::unique_ptr<AudioDevice>> devices;
  // Points into `devices`, which owns it; null while no device is open.
  AudioDevice* open = nullptr;
  int channels = 1;
  int rate = 0;
  int voice_count = 0;
  KitVoice voices[AUDIO_MAX_VOICES];
  int master = 256;
  AudioTap tap;
  std::vector<int32_t> accum;
  std::vector<int16_t> block;
};

Kit kit;
// The device's own thread mixes while the caller changes voices.
std::recursive_mutex kit_lock;
using Guard = std::lock_guard<std::recursive_mutex>;

// Handles are slot indexes. The pointer is to be used only while the caller holds kit_lock.
KitVoice* voice_of(AudioVoice v) {
  if (v < 0 || v >= kit.voice_count || !kit.voices[v].created) return nullptr;
  return &kit.voices[v];
}

// Adds one voice into the accumulator, advancing it by its frequency. The
// wave's format and the channel count are fixed for the call, and the
// position is kept in a local while the samples are added.
template <bool Wide, bool Stereo>
void mix_samples(KitVoice& v, int32_t* acc, int frames) {
  const AudioWave& w = *v.wave;
  const uint32_t bytes = Wide ? 2 : 1;
  // The wave gives its length and loop points in bytes; from here on they are in samples. Limiting
  // them to what `played` holds keeps every index inside the buffer.
  const uint32_t count = std::min<size_t>(w.length, w.played.size()) / bytes;
  const bool loop = w.format & AUDIO_FORMAT_LOOP;
  const uint32_t loop_end = std::min(w.loop_end / bytes, count);
  const uint32_t loop_start = std::min(w.loop_start / bytes, loop_end);
  // Source samples per output frame in 16.16: 22050 Hz on a 44100 Hz device gives 32768, half a
  // sample. A negative frequency counts as 0 and repeats the current sample. The division relies
  // on audio_kit_render mixing only when the rate is above 0.
  const uint64_t step = (static_cast<uint64_t>(std::max(0L, v.frequency)) << 16) / kit.rate;
  const int32_t gain = v.volume * kit.master;  // 64 x 256 is unity
  int32_t left = gain, right = gain;
  // The nearer side stays at full gain while the other fades. With a gain of 16384, pan 64 gives
  // left 16384 and right 16384 * 128 / 255 = 8224.
  if (Stereo) {
    left = gain * std::min(2 * (255 - v.pan), 255) / 255;
    right = gain * std::min(2 * v.pan, 255) / 255;
  }
  const uint8_t* played = w.played.data();
  uint64_t position = v.position;
  for (int i = 0; i < frames; ++i) {
    uint32_t index = static_cast<uint32_t>(position >> 16);
    if (loop && loop_end > loop_start && index >= loop_end) {
      // Back into the loop by whole loop lengths (a fast voice may have
      // passed its end by many of them).
      const uint64_t start = static_cast<uint64_t>(loop_start) << 16;
      // With a loop from 100 to 300, index 750 becomes 100 + 650 % 200 = 150. The fraction
      // survives the wrap, so the pitch does not drift.
      position = start + (position - start) % (static_cast<uint64_t>(loop_end - loop_start) << 16);
      index = static_cast<uint32_t>(position >> 16);
    }
    // A wave without a usable loop ends here; the rest of the block gets nothing from this voice.
    if (index >= count) {
      v.position = position;
      v.playing = false;
      return;
    }
    int32_t s;
    if constexpr (Wide) {
      int16_t wide;
      std::memcpy(&wide, &played[index * 2], 2);
      s = wide;
    } else {
      // 8-bit samples are signed; scaling by 256 brings them to the 16-bit range, so -128 becomes
      // -32768.
      s = static_cast<int8_t>(played[index]) * 256;
    }
    if (Stereo) {
      acc[2 * i] += (s * left) >> 14;
      acc[2 * i + 1] += (s * right) >> 14;
    } else {
      acc[i] += (s * left) >> 14;
    }
    position += step;
  }
  v.position = position;
}

// Chooses the sample format and channel layout once per block, which keeps those tests out of the
// per-sample loop.
void mix_voice(KitVoice& v, int32_t* acc, int frames) {
  const bool wide = v.wave->format & AUDIO_FORMAT_16BITS;
  if (kit.channels == 2)
    wide ? mix_samples<true, true>(v, acc, frames) : mix_samples<false, true>(v, acc, frames);
  else
    wide ? mix_samples<true, false>(v, acc, frames) : mix_samples<false, false>(v, acc, frames);
}

}  // namespace

void audio_kit_render(int16_t* out, int frames) {
  Guard g(kit_lock);
  const size_t n = static_cast<size_t>(frames) * kit.channels;
  kit.accum.assign(n, 0);
  if (kit.rate > 0) {
    for (int i = 0; i < kit.voice_count; ++i) {
      KitVoice& v = kit.voices[i];
      if (v.created && v.playing && v.wave) mix_voice(v, kit.accum.data(), frames);
    }
  }
  // Clipping waits until all voices are summed in 32 bits, so loud voices of opposite sign can
  // still cancel out.
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<int16_t>(std::clamp(kit.accum[i], -32768, 32767));
  // The tap sees the clipped block and runs with the lock held.
  if (kit.tap) kit.tap(out, frames, kit.channels);
}

// Replaces the device list, so devices from audio_kit_add_device have to be added afterwards. It
// refuses while a device is open because that would destroy it.
int AInitialize() {
  Guard g(kit_lock);
  if (kit.open) return 1;
  kit.devices = audio_builtin_devices();
  kit.master = 256;
  return 0;
}

// Returns the index that AOpenAudio expects in info->device.
int audio_kit_add_device(std::unique_ptr<AudioDevice> device) {
  Guard g(kit_lock);
  kit.devices.push_back(std::move(device));
  return static_cast<int>(kit.devices.size()) - 1;
}

int AGetAudioNumDevs() {
  Guard g(kit_lock);
  return static_cast<int>(kit.devices.size());
}

int AGetAudioDevCaps(int device, AudioCaps* caps) {
  Guard g(kit_lock);
  if (device < 0 || device >= static_cast<int>(kit.devices.size()) || !caps) return 1;
  std::snprintf(caps->product, sizeof caps->product, "%s", kit.devices[device]->name());
  return 0;
}

int AOpenAudio(AudioInfo* info) {
  AudioDevice* dev;
  {
    Guard g(kit_lock);
    if (kit.open || !info || info->device < 0 || info->device >= static_cast<int>(kit.devices.size())) return 1;
    if (info->rate == 0) return 1;
    dev = kit.devices[info->device].get();
    // Set before the device opens, since its thread may already render with them; the values the
    // device granted replace them below. On failure the caller's info stays unchanged.
    kit.rate = info->rate;
    kit.channels = (info->format & AUDIO_FORMAT_STEREO) ? 2 : 1;
    kit.master = 256;
  }
  // Outside the lock: a device's thread may start pulling before open returns.
  AudioInfo asked = *info;
  if (dev->open(asked) != 0) return 1;
  Guard g(kit_lock);
  *info = asked;
  kit.rate = asked.rate;
  kit.channels = (asked.format & AUDIO_FORMAT_STEREO) ? 2 : 1;
  kit.open = dev;
  return 0;
}

int ACloseAudio() {
  AudioDevice* dev;
  {
    Guard g(kit_lock);
    if (!kit.open) return 1;
    dev = kit.open;
  }
  dev->close();  // outside the lock: its thread may be waiting for it
  Guard g(kit_lock);
  kit.open = nullptr;
  kit.rate = 0;
  return 0;
}

bool audio_kit_is_open() {
  Guard g(kit_lock);
  return kit.open != nullptr;
}

bool audio_kit_device_paced() {
  Guard g(kit_lock);
  return kit.open && kit.open->paced();
}

// Resets every slot, so earlier handles are refused until ACreateAudioVoice hands them out again.
int AOpenVoices(int count) {
  Guard g(kit_lock);
  if (!kit.open || count < 1 || count > AUDIO_MAX_VOICES) return 1;
  for (KitVoice& v : kit.voices) v = KitVoice{};
  kit.voice_count = count;
  return 0;
}

int ACloseVoices() {
  Guard g(kit_lock);
  for (KitVoice& v : kit.voices) v = KitVoice{};
  kit.voice_count = 0;
  return 0;
}

// Takes the lowest free slot, so the handle of a destroyed voice may be given out again.
int ACreateAudioVoice(AudioVoice* voice) {
  Guard g(kit_lock);
  if (!voice) return 1;
  for (int i = 0; i < kit.voice_count; ++i) {
    if (!kit.voices[i].created) {
      kit.voices[i] = KitVoice{};
      kit.voices[i].created = true;
      *voice = i;
      return 0;
    }
  }
  return 1;
}

int ADestroyAudioVoice(AudioVoice voice) {
  Guard g(kit_lock);
  KitVoice* v = voice_of(voice);
  if (!v) return 1;
  *v = KitVoice{};
  return 0;
}

int ASetVoicePanning(AudioVoice voice, int pan) {
  Guard g(kit_lock);
  KitVoice* v = voice_of(voice);
  if (!v) return 1;
  v->pan = std::clamp(pan, 0, 255);
  return 0;
}

// Callers fill `staged` through wave->data while the mixer reads `played`. New samples stay
// unheard until AWriteAudioData copies them across.
int ACreateAudioData(AudioWave* wave) {
  if (!wave || wave->length == 0) return 1;
  Guard g(kit_lock);
  try {
    wave->staged.assign(wave->length, 0);
    wave->played.assign(wave->length, 0);
  } catch (const std::bad_alloc&) {
    wave->staged.clear();
    wave->played.clear();
    return 1;
  }
  wave->data = wave->staged.data();
  return 0;
}

int ADestroyAudioData(AudioWave* wave) {
  if (!wave) return 1;
  Guard g(kit_lock);
  // No voice may keep playing freed data.
  for (KitVoice& v : kit.voices) {
    if (v.wave == wave) {
      v.wave = nullptr;
      v.playing = false;
    }
  }
  wave->staged = {};
  wave->played = {};
  wave->data = nullptr;
  return 0;
}

int AWriteAudioData(AudioWave* wave, uint32_t offset, uint32_t count) {
  if (!wave || !wave->data) return 1;
  Guard g(kit_lock);
  if (offset >= wave->staged.size()) return 1;
  // Cuts the range at the buffer's end: 200 bytes from offset 900 of 1000 copies 100.
  count = std::min<uint32_t>(count, static_cast<uint32_t>(wave->staged.size()) - offset);
  std::memcpy(wave->played.data() + offset, wave->staged.data() + offset, count);
  return 0;
}

int APrimeVoice(AudioVoice voice, AudioWave* wave) {
  Guard g(kit_lock);
  KitVoice* v = voice_of(voice);
  if (!v || !wave || !wave->data) return 1;
  v->wave = wave;
  v->position = 0;
  v->playing = false;
  // Overwrites any earlier ASetVoiceFrequency, which therefore belongs after priming; volume and
  // pan are kept.
  v->frequency = wave->rate;
  return 0;
}

int ASetVoiceFrequency(AudioVoice voice, long frequency) {
  Guard g(kit_lock);
  KitVoice* v = voice_of(voice);
  if (!v) return 1;
  v->frequency = frequency;
  return 0;
}

int ASetVoiceVolume(AudioVoice voice, int volume) {
  Guard g(kit_lock);
  KitVoice* v = voice_of(voice);
  if (!v) return 1;
  v->volume = std::clamp(volume, 0, AUDIO_MAX_VOLUME);
  return 0;
}

// Continues from the current position. A voice that ran off its wave's end must be primed again,
// or the next block stops it at once.
int AStartVoice(AudioVoice voice) {
  Guard g(kit_lock);
  KitVoice* v = voice_of(voice);
  if (!v || !v->wave) return 1;
  v->playing = true;
  return 0;
}

int AStopVoice(AudioVoice voice) {
  Guard g(kit_lock);
  KitVoice* v = voice_of(voice);
  if (!v) return 1;
  v->playing = false;
  return 0;
}

// Counts whole samples, not bytes. A looping voice can read at or past its loop end, because the
// wrap happens when the next sample is mixed.
int AGetVoicePosition(AudioVoice voice, long* position) {
  Guard g(kit_lock);
  KitVoice* v = voice_of(voice);
  if (!v || !position) return 1;
  *position = static_cast<long>(v->position >> 16);
  return 0;
}

int AGetVoiceStatus(AudioVoice voice, int* stopped) {
  Guard g(kit_lock);
  KitVoice* v = voice_of(voice);
  if (!v || !stopped) return 1;
  *stopped = v->playing ? 0 : 1;
  return 0;
}

int AUpdateAudioEx(int samples) {
  AudioDevice* dev;
  {
    Guard g(kit_lock);
    dev = kit.open;
  }
  if (!dev || samples <= 0) return dev ? 0 : 1;
  const int frames = dev->take(samples);  // outside the lock: it may wait
  // A device that mixes on its own thread takes 0 frames here, so nothing is rendered twice.
  if (frames <= 0) return 0;
  // audio_kit_render takes this lock again, which works because the mutex is recursive. Holding it
  // throughout keeps the channel count that sized the block valid.
  Guard g(kit_lock);
  kit.block.resize(static_cast<size_t>(frames) * kit.channels);
  audio_kit_render(kit.block.data(), frames);
  dev->write(kit.block.data(), frames);
  return 0;
}

int ASetAudioMixerValue(int which, int value) {
  if (which != AUDIO_MIXER_MASTER_VOLUME) return 1;
  Guard g(kit_lock);
  // 256 is full volume and 128 is half. AOpenAudio sets it back to 256, so a value set before
  // opening is lost.
  kit.master = std::clamp(value, 0, 256);
  return 0;
}

void audio_kit_set_tap(AudioTap tap) {
  Guard g(kit_lock);
  kit.tap = std::move(tap);
}

int audio_kit_mixer_value() {
  Guard g(kit_lock);
  return kit.master;
}

long audio_kit_voice_frequency(AudioVoice voice) {
  Guard g(kit_lock);
  KitVoice* v = voice_of(voice);
  // Gives the frequency as it was set, even a negative one that the mixer treats as 0.
  return v ? v->frequency : -1;
}

int audio_kit_voice_volume(AudioVoice voice) {
  Guard g(kit_lock);
  KitVoice* v = voice_of(voice);
  return v ? v->volume : -1;
}

int audio_kit_voice_pan(AudioVoice voice) {
  Guard g(kit_lock);
  KitVoice* v = voice_of(voice);
  return v ? v->pan : -1;
}
