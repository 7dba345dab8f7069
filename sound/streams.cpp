/*
 * Keeps one slot per mixer channel, with a buffer one frame long and a position that tells how
 * much of the frame is rendered. A catch-up renders up to the frame clock's position; the end of
 * the frame renders the rest, filters the whole buffer, rewinds the position and hands the buffer
 * to the mixer. A joined stream keeps its callback in its first slot, and its other slots supply
 * buffers and positions.
 */
#include "sound/streams.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <new>

#include "core/driver.h"
#include "core/profiler.h"
#include "sound/frame_clock.h"
#include "sound/mixer.h"

namespace {

struct StreamSlot {
  int joined = 1;  // channels of the stream that begins here
  std::unique_ptr<uint8_t[]> buffer;
  int length = 0;  // samples per frame
  int rate = 0;    // effective rate: length x frames per second
  int bits = 16;
  int position = 0;
  int sample_length_us = 0;
  int param = 0;
  SoundStreamCallback callback = nullptr;
  SoundStreamMultiCallback multi_callback = nullptr;
  int filter_memory = 0;  // last filtered sample, carried across frames
  int r1 = 0, r2 = 0, r3 = 0, c = 0;
};

StreamSlot slots[MIXER_MAX_CHANNELS];

bool in_use(int channel) {
  return channel >= 0 && channel < MIXER_MAX_CHANNELS && slots[channel].buffer != nullptr;
}

void* sample_at(const StreamSlot& s, int bits, int index) { return s.buffer.get() + index * (bits / 8); }

// Gives one channel its frame buffer; false when it cannot be allocated.
bool set_up_buffer(StreamSlot& s, int sample_rate, int bits) {
  int fps = snd_machine_frame_rate();
  // Whole samples per frame, from which the rate is worked out again: 8000 Hz at 60 frames gives
  // 133 samples and an effective 7980 Hz.
  s.length = fps > 0 && sample_rate > 0 ? sample_rate / fps : 0;
  s.rate = s.length * fps;
  s.bits = bits == 16 ? 16 : 8;
  // At least one sample, so that a stream opened with sound off (rate 0)
  // still counts as open; its frame is simply empty.
  s.buffer.reset(new (std::nothrow) uint8_t[(s.length > 0 ? s.length : 1) * (s.bits / 8)]());
  s.position = 0;
  s.sample_length_us = s.rate > 0 ? 1000000 / s.rate : 0;
  return s.buffer != nullptr;
}

void clear_filter(StreamSlot& s) { s.r1 = s.r2 = s.r3 = s.c = 0; }

// Renders count samples of the stream that begins at `first` from its position.
void render(int first, int count) {
  StreamSlot& s = slots[first];
  if (s.callback) {
    s.callback(s.param, sample_at(s, s.bits, s.position), count);
    s.position += count;
  } else if (s.multi_callback) {
    // Each pointer is already moved to its channel's position. The later channels of a joined
    // stream have no callback, so a render that begins at one of them does nothing.
    void* buffers[MIXER_MAX_CHANNELS];
    for (int i = 0; i < s.joined; ++i) buffers[i] = sample_at(slots[first + i], s.bits, slots[first + i].position);
    s.multi_callback(s.param, buffers, count);
    for (int i = 0; i < s.joined; ++i) slots[first + i].position += count;
  }
}

// RC low-pass over a finished frame: each sample moves toward the previous
// output by k/65536, k = 65536 exp(-1 / (RC) / rate).
template <typename T>
void filter(StreamSlot& s) {
  if (s.c == 0 || s.rate <= 0) return;
  int sum = s.r1 + s.r2 + s.r3;
  // r1 in parallel with r2 + r3. With three times 1000 ohms, r is about 667; with 100000 pF at
  // 44100 Hz, k comes to about 46640, so a sample of 1000 after a previous output of 0 becomes
  // 289.
  double r = sum != 0 ? double(s.r1) * (s.r2 + s.r3) / sum : 0.0;
  float farads = static_cast<float>(s.c * 1e-12);
  double rc = r * farads;
  // With rc at 0, k is 0 and the samples pass unchanged, without a division by zero.
  int k = rc > 0 ? static_cast<int>(65536.0 * std::exp(-1.0 / rc / s.rate)) : 0;
  T* samples = reinterpret_cast<T*>(s.buffer.get());
  int64_t previous = s.filter_memory;
  for (int i = 0; i < s.length; ++i) {
    // 64 bits, because k times a 16-bit difference can pass the int range: 46640 x 65535 is about
    // 3.06 billion.
    int64_t v = samples[i];
    v += (k * (previous - v)) / 65536;
    samples[i] = static_cast<T>(v);
    previous = v;
  }
  s.filter_memory = static_cast<int>(previous);
}

void filter_channel(StreamSlot& s) {
  if (s.bits == 16)
    filter<int16_t>(s);
  else
    filter<int8_t>(s);
}

}  // namespace

int snd_streams_start() {
  for (StreamSlot& s : slots) {
    s.joined = 1;
    s.buffer.reset();
  }
  return 0;
}

void snd_streams_stop() {
  for (StreamSlot& s : slots) {
    s.buffer.reset();
    s.joined = 1;
    s.length = s.rate = s.position = 0;
    s.callback = nullptr;
    s.multi_callback = nullptr;
  }
}

int snd_stream_open(const char* name, int level_word, int sample_rate, int bits, int param,
                    SoundStreamCallback callback) {
  int channel = mix_channel_claim(level_word);
  StreamSlot& s = slots[channel];
  s.joined = 1;
  mix_channel_set_name(channel, name);
  if (!set_up_buffer(s, sample_rate, bits)) return -1;
  s.param = param;
  s.callback = callback;
  s.multi_callback = nullptr;
  // Opening turns the filter off, so snd_stream_set_filter has to come after the open.
  clear_filter(s);
  return channel;
}

int snd_stream_open_multi(int n, const char* const* names, const int* level_words, int sample_rate, int bits,
                          int param, SoundStreamMultiCallback callback) {
  // The n channels must be consecutive, since the others are reached as first + i.
  int first = mix_channels_claim(n, level_words);
  slots[first].joined = n;
  for (int i = 0; i < n; ++i) {
    StreamSlot& s = slots[first + i];
    mix_channel_set_name(first + i, names[i]);
    if (!set_up_buffer(s, sample_rate, bits)) return -1;
    s.callback = nullptr;
    s.multi_callback = nullptr;
  }
  slots[first].param = param;
  slots[first].multi_callback = callback;
  clear_filter(slots[first]);
  return first;
}

void snd_stream_catch_up(int channel, int min_interval_us) {
  if (!in_use(channel)) return;
  StreamSlot& s = slots[channel];
  int count = snd_frame_position(s.length) - s.position;
  // With the default of 0 this returns when nothing is due. At 44100 Hz a sample counts as 22 us,
  // so 10 due samples make 220 us and wait if the minimum is 250.
  if (static_cast<int64_t>(count) * s.sample_length_us <= min_interval_us) return;
  prof_mark(PROFILER_SOUND);
  render(channel, count);
  prof_mark(PROFILER_END);
}

void snd_streams_end_frame() {
  if (Machine->audio_rate == 0) return;  // sound off
  // Steps from one stream's first channel to the next, since only that slot has the callback. The
  // fallback of 1 keeps the loop moving if joined is not positive.
  for (int i = 0; i < MIXER_MAX_CHANNELS; i += slots[i].joined > 0 ? slots[i].joined : 1) {
    if (!in_use(i)) continue;
    StreamSlot& s = slots[i];
    int count = s.length - s.position;
    if (count > 0) render(i, count);
    int n = s.multi_callback ? s.joined : 1;
    for (int j = 0; j < n; ++j) {
      slots[i + j].position = 0;
      filter_channel(slots[i + j]);
    }
  }
  for (int i = 0; i < MIXER_MAX_CHANNELS; ++i) {
    if (!in_use(i)) continue;
    StreamSlot& s = slots[i];
    // The 16-bit call takes its length in bytes: 735 samples are passed as 1470, but as 735 for 8
    // bits.
    if (s.bits == 16)
      mix_channel_stream16(i, reinterpret_cast<const int16_t*>(s.buffer.get()), s.length * 2, s.rate);
    else
      mix_channel_stream8(i, reinterpret_cast<const int8_t*>(s.buffer.get()), s.length, s.rate);
  }
}

// Takes effect at the end of the frame over the whole buffer, including samples rendered before
// this call.
void snd_stream_set_filter(int channel, int r1, int r2, int r3, int c) {
  if (channel < 0 || channel >= MIXER_MAX_CHANNELS) return;
  StreamSlot& s = slots[channel];
  s.r1 = r1;
  s.r2 = r2;
  s.r3 = r3;
  s.c = c;
}

// A closed channel answers 0. One opened with sound off still reports its bits, but its rate and
// length are 0.
int snd_stream_bits(int channel) { return in_use(channel) ? slots[channel].bits : 0; }
int snd_stream_rate(int channel) { return in_use(channel) ? slots[channel].rate : 0; }
int snd_stream_frame_length(int channel) { return in_use(channel) ? slots[channel].length : 0; }
int snd_stream_position(int channel) { return in_use(channel) ? slots[channel].position : 0; }
// The slot owns this memory; stopping or restarting the streams, or reopening the channel, frees
// it.
void* snd_stream_buffer(int channel) { return in_use(channel) ? slots[channel].buffer.get() : nullptr; }
