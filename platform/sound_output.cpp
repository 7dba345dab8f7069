// The sound output on the audio kit: device choice, the measured rate, the
// 16 voices with their one-shot samples and stream rings, the OPL ports and
// the master volume.
//
// Streams: the sound system hands each voice one emulated frame per frame.
// The frames go round a looping wave of three frame-long slots that the
// device plays continuously. With throttling the writer keeps one slot ahead
// of the device: a frame waits while the device plays the slot it would go
// to or the slot after that one, so the device never plays a slot while it is
// written and a frame reaches the speaker about two frames after it was made
// (33 ms at 60 frames a second).
#include "platform/sound_output.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "core/driver.h"
#include "core/errorlog.h"
#include "core/host/options.h"
#include "core/profiler.h"
#include "platform/audio_kit.h"
#include "platform/host_clock.h"
#include "platform/present.h"

namespace {

inline constexpr int RING_SLOTS = 3;

struct QueuedFrame {
  bool queued = false;
  std::vector<uint8_t> data;  // a copy: the caller may reuse its buffer
  int length = 0, rate = 0, volume = 0, pan = 0, bits = 8;
};

struct OutputVoice {
  AudioVoice handle = -1;
  std::unique_ptr<AudioWave> wave;
  int stream = 0;     // plays a stream ring
  int next_slot = 0;  // ring slot written next
  QueuedFrame frame;
};

OutputVoice voices[SOUND_VOICE_COUNT];
bool opened = false;
int nominal_rate = 0;
int opl_chips = 0;
int attenuation = 0;
int master_value = 256;
int fed = 0;

int64_t uclock() { return host_clock().ticks(); }

void no_port(int, int) {}

int frame_rate() {
  const int fps = Machine && Machine->setup ? Machine->setup->frame_rate : 60;
  return fps > 0 ? fps : 60;
}

bool sound_on() { return opened && Machine && Machine->audio_rate != 0; }
bool voice_ok(int voice) { return sound_on() && voice >= 0 && voice < SOUND_VOICE_COUNT; }

// 0-100 (above 100: 0-255 scaled by 25/255) to the kit's 0-64.
int kit_volume(int percent) { return percent * AUDIO_MAX_VOLUME / 100; }

int corrected(int rate) { return sound_voice_frequency(rate, nominal_rate, Machine->audio_rate); }

void free_wave(OutputVoice& v) {
  if (!v.wave) return;
  AStopVoice(v.handle);
  ADestroyAudioData(v.wave.get());
  v.wave.reset();
}

// A new wave record of `length` bytes; null when it cannot be made.
std::unique_ptr<AudioWave> make_wave(uint32_t length, uint16_t format, uint32_t loop_end) {
  auto w = std::make_unique<AudioWave>();
  w->format = format;
  w->rate = static_cast<uint16_t>(nominal_rate);
  w->length = length;
  w->loop_start = 0;
  w->loop_end = loop_end;
  if (ACreateAudioData(w.get()) != 0) return nullptr;
  return w;
}

// --- device choice on standard input ---

int choose_device() {
  // Without a terminal nobody can answer (a script, a test run): no sound, and
  // neither the question nor a wait on an input that may stay open without
  // ever giving a key.
  if (sound_device_input == stdin && !isatty(STDIN_FILENO)) return 0;
  std::printf("\nSelect the audio device:\n");
  const int count = AGetAudioNumDevs();
  for (int d = 0; d < count; ++d) {
    AudioCaps caps;
    if (AGetAudioDevCaps(d, &caps) != 0) continue;
    if (std::strncmp(caps.product, "Sound Blaster AWE32", 20) == 0) continue;
    std::printf("  %2d. %s\n", d, caps.product);
  }
  std::printf("\n");
  std::fflush(stdout);
  // At the end of input or with an answer that is no number: no sound.
  if (count > 9) {
    int n = 0;
    if (std::fscanf(sound_device_input, "%d", &n) != 1 || n < 0) return 0;
    return n;
  }
  const int key = std::fgetc(sound_device_input);
  return key >= '0' && key <= '9' ? key - '0' : 0;
}

// --- opening ---

void close_kit() {
  for (OutputVoice& v : voices) {
    free_wave(v);
    if (v.handle >= 0) ADestroyAudioVoice(v.handle);
    v = OutputVoice{};
  }
  ACloseVoices();
  ACloseAudio();
}

// Plays silence on voice 0 and counts how many samples the device takes in
// one second of the PC timer. -1 when the wave cannot be made.
int measure_rate(int rate) {
  OutputVoice& v = voices[0];
  v.wave = make_wave(static_cast<uint32_t>(3 * rate), 0, 0);
  if (!v.wave) return -1;
  AWriteAudioData(v.wave.get(), 0, v.wave->length);
  APrimeVoice(v.handle, v.wave.get());
  ASetVoiceFrequency(v.handle, rate);
  ASetVoiceVolume(v.handle, 0);
  AStartVoice(v.handle);
  const int n = rate / frame_rate();
  const int64_t t0 = uclock();
  while (uclock() - t0 <= 119317) AUpdateAudioEx(n);
  const int64_t t1 = uclock();
  long p1 = 0, p2 = 0;
  AGetVoicePosition(v.handle, &p1);
  while (uclock() - t1 <= 1193179) AUpdateAudioEx(n);
  AGetVoicePosition(v.handle, &p2);
  free_wave(v);
  return static_cast<int>(p2 - p1);
}

// --- streams ---

void write_slot(OutputVoice& v, const QueuedFrame& f) {
  std::memcpy(v.wave->data + f.length * v.next_slot, f.data.data(), f.length);
  AWriteAudioData(v.wave.get(), static_cast<uint32_t>(f.length * v.next_slot), static_cast<uint32_t>(f.length));
  v.next_slot = (v.next_slot + 1) % RING_SLOTS;
}

// True when the device plays the slot to be written or the one after it.
bool ring_busy(const OutputVoice& v, int length) {
  int stopped = 1;
  AGetVoiceStatus(v.handle, &stopped);
  if (stopped) return false;  // a halted voice is never waited for
  long pos = 0;
  AGetVoicePosition(v.handle, &pos);
  if (v.wave->format & AUDIO_FORMAT_16BITS) pos *= 2;
  const int playing = static_cast<int>(pos / length) % RING_SLOTS;
  return playing == v.next_slot || playing == (v.next_slot + 1) % RING_SLOTS;
}

// Offers one voice's queued frame to its ring: false when it must wait.
bool feed(OutputVoice& v, bool throttle) {
  const QueuedFrame& f = v.frame;
  int percent = sound_volume_percent(f.volume);
  if (f.pan != VOICE_PAN_CENTRE) percent /= 2;
  const uint16_t format = AUDIO_FORMAT_LOOP | (f.bits == 16 ? AUDIO_FORMAT_16BITS : 0);
  const uint32_t ring = static_cast<uint32_t>(f.length) * RING_SLOTS;
  // A frame of another length or sample size than the ring was made for
  // starts a new ring: the old one would be overrun or misread.
  if (!v.stream || v.wave->length != ring || v.wave->format != format) {
    free_wave(v);
    v.stream = 0;
    v.wave = make_wave(ring, format, ring);
    if (!v.wave) return true;  // dropped
    std::memcpy(v.wave->data, f.data.data(), f.length);
    AWriteAudioData(v.wave.get(), 0, ring);
    APrimeVoice(v.handle, v.wave.get());
    ASetVoiceFrequency(v.handle, corrected(f.rate));
    AStartVoice(v.handle);
    v.stream = 1;
    v.next_slot = 1;
  } else {
    if (throttle && ring_busy(v, f.length)) return false;
    write_slot(v, f);
  }
  fed = 1;
  ASetVoiceVolume(v.handle, kit_volume(percent));
  if (f.pan == VOICE_PAN_CENTRE) ASetVoicePanning(v.handle, 128);
  else if (f.pan == VOICE_PAN_LEFT) ASetVoicePanning(v.handle, 0);
  else if (f.pan == VOICE_PAN_RIGHT) ASetVoicePanning(v.handle, 255);
  return true;
}

int pump(bool throttle) {
  if (!sound_on()) return 0;
  const int n = Machine->audio_rate / frame_rate();
  prof_mark(PROFILER_SOUND);
  AUpdateAudioEx(n);
  prof_mark(PROFILER_END);
  prof_mark(PROFILER_IDLE);
  // A stalled device must not hold the emulation for ever: after about two
  // frame periods the frames still waiting stay queued for the next call.
  const int64_t give_up = uclock() + 2 * UCLOCKS_PER_SEC / frame_rate();
  for (;;) {
    fed = 0;
    bool waiting = false;
    for (OutputVoice& v : voices) {
      if (!v.frame.queued) continue;
      if (feed(v, throttle)) v.frame.queued = false;
      else waiting = true;
    }
    if (!waiting || uclock() > give_up) break;
    AUpdateAudioEx(n);
  }
  prof_mark(PROFILER_END);
  return fed;
}

void queue(int voice, const void* data, int length, int rate, int volume, int pan, int bits) {
  if (!voice_ok(voice) || !data || length <= 0) return;
  QueuedFrame& f = voices[voice].frame;
  const auto* bytes = static_cast<const uint8_t*>(data);
  f.data.assign(bytes, bytes + length);
  f.queued = true;
  f.length = length;
  f.rate = rate;
  f.volume = volume;
  f.pan = pan;
  f.bits = bits;
}

void play(int voice, const void* data, int length, int rate, int volume, int loop, bool bits16) {
  if (!voice_ok(voice) || !data || length <= 0) return;
  OutputVoice& v = voices[voice];
  const int percent = sound_volume_percent(volume);
  const uint16_t format = (loop ? AUDIO_FORMAT_LOOP : 0) | (bits16 ? AUDIO_FORMAT_16BITS : 0);
  if (v.wave && v.wave->length != static_cast<uint32_t>(length)) free_wave(v);
  if (v.wave) {
    v.wave->format = format;  // same length: the record is reused
  } else {
    v.wave = make_wave(static_cast<uint32_t>(length), format, static_cast<uint32_t>(length));
    if (!v.wave) return;
  }
  v.stream = 0;  // the record is no ring any more
  std::memcpy(v.wave->data, data, length);
  AWriteAudioData(v.wave.get(), 0, static_cast<uint32_t>(length));
  APrimeVoice(v.handle, v.wave.get());
  ASetVoiceFrequency(v.handle, corrected(rate));
  ASetVoiceVolume(v.handle, kit_volume(percent));
  AStartVoice(v.handle);
}

void opl_write(int chip, int reg, int value) {
  sound_opl_port_out(0x388 + 2 * chip, reg);
  sound_opl_port_out(0x389 + 2 * chip, value);
}

}  // namespace

void (*sound_opl_port_out)(int port, int value) = no_port;
FILE* sound_device_input = stdin;

int sound_nominal_rate() { return sound_on() ? nominal_rate : 0; }

int sound_voice_frequency(int rate, int nominal, int measured) {
  if (measured <= 0) return rate;
  return static_cast<int>(static_cast<double>(nominal) * rate / measured);
}

int sound_register_drivers() { return AInitialize() != 0 ? 1 : 0; }

int sound_open_output() {
  // There is no sound card's FM chip to drive on this host.
  if (!run_options.use_emulated_ym3812) {
    logerror("ym3812opl: no OPL ports on this host, the emulated YM3812 plays instead\n");
    run_options.use_emulated_ym3812 = 1;
  }
  PlatformOptions& opt = platform_options;
  if (opt.soundcard == -1) opt.soundcard = choose_device();
  if (!Machine) return 0;
  if (opt.soundcard == 0 || Machine->audio_rate == 0) {
    Machine->audio_rate = 0;
    return 0;
  }

  const bool stereo = opt.stereo && Machine->setup && (Machine->setup->sound_flags & SOUND_STEREO_OUTPUT);
  AudioInfo info;
  info.device = opt.soundcard;
  info.format = AUDIO_FORMAT_16BITS | (stereo ? AUDIO_FORMAT_STEREO : 0);
  info.rate = static_cast<uint16_t>(Machine->audio_rate);
  if (AOpenAudio(&info) != 0) {
    std::printf("audio initialization failed\n");
    return 1;
  }
  AudioCaps caps;
  AGetAudioDevCaps(info.device, &caps);
  logerror("Using %s at %d-bit %s %u Hz\n", caps.product, (info.format & AUDIO_FORMAT_16BITS) ? 16 : 8,
           (info.format & AUDIO_FORMAT_STEREO) ? "stereo" : "mono", static_cast<unsigned>(info.rate));

  if (AOpenVoices(SOUND_VOICE_COUNT) != 0) {
    std::printf("voices initialization failed\n");
    ACloseAudio();
    return 1;
  }
  for (int i = 0; i < SOUND_VOICE_COUNT; ++i) {
    voices[i] = OutputVoice{};
    if (ACreateAudioVoice(&voices[i].handle) != 0) {
      std::printf("voice #%d creation failed\n", i);
      close_kit();
      return 1;
    }
    ASetVoicePanning(voices[i].handle, 128);
  }

  nominal_rate = info.rate;
  Machine->audio_rate = info.rate;
  logerror("set sample rate: %d\n", info.rate);
  opened = true;

  // A device that plays whatever it is given (null, WAV file) has no pace of
  // its own to measure.
  if (audio_kit_device_paced()) {
    const int measured = measure_rate(info.rate);
    if (measured < 0) {
      close_kit();
      opened = false;
      return 1;
    }
    logerror("actual sample rate: %d\n", measured);
    // A device whose pace cannot be measured (stalled, or far off) would
    // leave the sound system mixing at an absurd rate.
    if (measured * 10 < nominal_rate * 9 || measured * 10 > nominal_rate * 11) {
      logerror("sample rate measured more than 10%% off %d Hz: using %d Hz\n", nominal_rate, nominal_rate);
    } else {
      Machine->audio_rate = measured;
    }
  } else {
    logerror("actual sample rate: %d\n", info.rate);
  }
  opl_chips = 0;
  sound_set_master_attenuation(opt.volume);
  return 0;
}

void sound_close_output() {
  if (!opened) return;
  for (int chip = 0; chip < opl_chips; ++chip) {
    for (int r = 0x40; r <= 0x55; ++r) opl_write(chip, r, 63);
    for (int r = 0x60; r <= 0x95; ++r) opl_write(chip, r, 255);
    for (int r = 0xA0; r <= 0xB0; ++r) opl_write(chip, r, 0);
  }
  close_kit();
  opened = false;
  opl_chips = 0;
}

int sound_pump_output() { return pump(present.throttle != 0); }

bool sound_output_paced() { return opened && audio_kit_device_paced(); }

// --- voices ---

void osd_voice_play8(int voice, const int8_t* data, int length, int rate, int volume, int loop) {
  play(voice, data, length, rate, volume, loop, false);
}
void osd_voice_play16(int voice, const int16_t* data, int length, int rate, int volume, int loop) {
  play(voice, data, length, rate, volume, loop, true);
}
void osd_voice_queue8(int voice, const int8_t* data, int length, int rate, int volume, int pan) {
  queue(voice, data, length, rate, volume, pan, 8);
}
void osd_voice_queue16(int voice, const int16_t* data, int length, int rate, int volume, int pan) {
  queue(voice, data, length, rate, volume, pan, 16);
}

void osd_voice_set_rate(int voice, int rate) {
  if (voice_ok(voice)) ASetVoiceFrequency(voices[voice].handle, corrected(rate));
}
void osd_voice_set_volume(int voice, int volume) {
  if (voice_ok(voice)) ASetVoiceVolume(voices[voice].handle, kit_volume(sound_volume_percent(volume)));
}
void osd_voice_halt(int voice) {
  if (voice_ok(voice)) AStopVoice(voices[voice].handle);
}
void osd_voice_resume(int voice) {
  if (voice_ok(voice)) AStartVoice(voices[voice].handle);
}
int osd_voice_stopped(int voice) {
  if (!voice_ok(voice)) return -1;
  int stopped = 1;
  AGetVoiceStatus(voices[voice].handle, &stopped);
  return stopped;
}

const AudioWave* sound_voice_wave(int voice) {
  return voice >= 0 && voice < SOUND_VOICE_COUNT ? voices[voice].wave.get() : nullptr;
}
int sound_voice_is_stream(int voice) { return voice >= 0 && voice < SOUND_VOICE_COUNT ? voices[voice].stream : 0; }

// --- OPL ports ---

void osd_opl_select_register(int chip, int reg) {
  if (!sound_on() || chip != 0) return;
  sound_opl_port_out(0x388 + 2 * chip, reg);
}
void osd_opl_write_data(int chip, int value) {
  if (!sound_on() || chip != 0) return;
  sound_opl_port_out(0x389 + 2 * chip, value);
  if (opl_chips < chip + 1) opl_chips = chip + 1;
}

// --- master volume ---

int sound_master_value(int db) {
  if (db < -32) db = -32;
  if (db > 0) db = 0;
  float x = 256;
  for (int i = 0; i > db; --i) x = static_cast<float>(x * 0.8912509383736036);
  return static_cast<int>(x);
}

void sound_set_master_attenuation(int db) {
  attenuation = db < -32 ? -32 : db > 0 ? 0 : db;
  master_value = sound_master_value(attenuation);
  if (sound_on()) ASetAudioMixerValue(AUDIO_MIXER_MASTER_VOLUME, master_value);
}
int sound_master_attenuation() { return attenuation; }

void osd_set_audible(int on) {
  if (sound_on()) ASetAudioMixerValue(AUDIO_MIXER_MASTER_VOLUME, on ? master_value : 0);
}
