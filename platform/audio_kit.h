// A small software audio kit in place of the DOS sound library: a list of
// output devices, one open device at a time, up to 16 voices that play wave
// records (8- or 16-bit signed, one-shot or looping) at their own frequency,
// volume and pan, and a master volume. The voices are mixed into the device's
// format either when the device pulls (SDL's audio thread) or when the caller
// asks for a number of samples (AUpdateAudioEx; the null and WAV devices).
// Every call returns 0 on success, nonzero on failure, as the library did.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// AudioInfo.format and AudioWave.format bits.
inline constexpr uint16_t AUDIO_FORMAT_16BITS = 0x01;
inline constexpr uint16_t AUDIO_FORMAT_LOOP = 0x10;
inline constexpr uint16_t AUDIO_FORMAT_STEREO = 0x100;
// ASetAudioMixerValue: the master volume, 0..256 (256 = full).
inline constexpr int AUDIO_MIXER_MASTER_VOLUME = 1;
inline constexpr int AUDIO_MAX_VOICES = 16;
inline constexpr int AUDIO_MAX_VOLUME = 64;
inline constexpr int AUDIO_PRODUCT_MAX = 30;

// The built-in devices, by number.
inline constexpr int AUDIO_DEVICE_NONE = 0;  // "No sound": takes and drops everything
inline constexpr int AUDIO_DEVICE_SDL = 1;   // the host's default output through SDL
inline constexpr int AUDIO_DEVICE_NULL = 2;  // plays silently, as fast as it is fed
inline constexpr int AUDIO_DEVICE_WAV = 3;   // writes what it plays to a WAV file
// The WAV device's file: this environment variable, else "orvo.wav".
inline constexpr const char* AUDIO_WAV_FILE_ENV = "ORVO_WAVFILE";
inline constexpr const char* AUDIO_WAV_FILE_DEFAULT = "orvo.wav";

struct AudioInfo {
  int device = 0;
  uint16_t format = 0;  // asked; rewritten with what the device uses
  uint16_t rate = 0;    // Hz; rewritten likewise
};

struct AudioCaps {
  char product[AUDIO_PRODUCT_MAX + 1] = "";
};

// A wave record. The caller fills length, loop points, rate and format;
// ACreateAudioData allocates `data`, which the caller fills and then hands
// over with AWriteAudioData (the voices play the written copy, so a write
// into a part that is not being played never disturbs what is heard).
struct AudioWave {
  uint8_t* data = nullptr;
  uint32_t length = 0;  // bytes
  uint32_t loop_start = 0, loop_end = 0;  // bytes
  uint16_t rate = 0;
  uint16_t format = 0;
  std::vector<uint8_t> staged;  // owns `data`
  std::vector<uint8_t> played;  // what the voices read
};

using AudioVoice = int;

// An output device. Devices with a thread of their own pull mixed output
// through audio_kit_render; the others are handed it in AUpdateAudioEx.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual const char* name() const = 0;
  // Opens with info's format and rate, rewriting them with what it uses.
  virtual int open(AudioInfo& info) = 0;
  virtual void close() = 0;
  // How many of `frames` sample frames the device takes now; a device that
  // pulls by itself returns 0 (after giving its thread a moment).
  virtual int take(int frames) = 0;
  // Interleaved 16-bit output of `frames` frames, as many channels as opened.
  virtual void write(const int16_t* samples, int frames) = 0;
  // True when the device plays at a pace of its own (a sound card), so its
  // real rate is worth measuring; false when it plays whatever it is given.
  virtual bool paced() const = 0;
};

int AInitialize();
int AGetAudioNumDevs();
int AGetAudioDevCaps(int device, AudioCaps* caps);
int AOpenAudio(AudioInfo* info);
int ACloseAudio();
int AOpenVoices(int count);
int ACloseVoices();
int ACreateAudioVoice(AudioVoice* voice);
int ADestroyAudioVoice(AudioVoice voice);
int ASetVoicePanning(AudioVoice voice, int pan);  // 0 left, 128 centre, 255 right
int ACreateAudioData(AudioWave* wave);
int ADestroyAudioData(AudioWave* wave);
int AWriteAudioData(AudioWave* wave, uint32_t offset, uint32_t count);
int APrimeVoice(AudioVoice voice, AudioWave* wave);
int ASetVoiceFrequency(AudioVoice voice, long frequency);
int ASetVoiceVolume(AudioVoice voice, int volume);  // 0..64
int AStartVoice(AudioVoice voice);
int AStopVoice(AudioVoice voice);
int AGetVoicePosition(AudioVoice voice, long* position);  // in samples
int AGetVoiceStatus(AudioVoice voice, int* stopped);
int AUpdateAudioEx(int samples);
int ASetAudioMixerValue(int which, int value);

// --- for devices and tests ---
// The built-in devices, in device-number order (AInitialize installs them).
std::vector<std::unique_ptr<AudioDevice>> audio_builtin_devices();
// Mixes `frames` frames of every playing voice into `out` (interleaved, the
// open channel count). Devices with their own thread call it from there.
void audio_kit_render(int16_t* out, int frames);
// Adds a device to the end of the list (until the next AInitialize); its number.
int audio_kit_add_device(std::unique_ptr<AudioDevice> device);
// Sees every block of output as it is mixed (null: nobody).
using AudioTap = std::function<void(const int16_t* samples, int frames, int channels)>;
void audio_kit_set_tap(AudioTap tap);
bool audio_kit_is_open();
// True when the open device plays at a pace of its own.
bool audio_kit_device_paced();
int audio_kit_mixer_value();
long audio_kit_voice_frequency(AudioVoice voice);
int audio_kit_voice_volume(AudioVoice voice);
int audio_kit_voice_pan(AudioVoice voice);
