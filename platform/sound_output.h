// The sound output: it opens the audio kit's device, measures the rate at
// which the device really plays, and offers the sound system 16 voices, one
// per mixer channel, playing one-shot or looping samples or one emulated
// frame of stream data at a time from a ring of three frame buffers; the OPL
// ports of a PC sound card; and a master volume in dB. A machine sample rate
// of 0 (`Machine->audio_rate`) means no sound: every call below is then a
// no-op.
#pragma once
#include <cstdint>
#include <cstdio>

#include "core/host/sound.h"

// --- opening, closing, the frame pump ---
// Starts the audio kit once at program start: 0, or 1 when it fails.
int sound_register_drivers();
// Opens the device of the `soundcard` option (-1: asks on standard input;
// 0: no sound, touching no device, sample rate 0): 0 on success (also with no
// sound), 1 on failure (the message is printed).
int sound_open_output();
void sound_close_output();
// Once per emulated frame: mixes and plays a frame's worth, then hands every
// voice's queued frame to its ring. With throttling on (`present.throttle`)
// it waits while the device still plays the slots a frame would go to, which
// paces the emulation; it gives up after about two frame periods. 1 when
// stream data went to the device this frame.
int sound_pump_output();
// True when the open device plays at its own pace (the host's sound output),
// so that a frame the pump handed to it has paced the emulation; false with
// no sound and for devices that take every sample at once (null, WAV file).
bool sound_output_paced();

// --- OPL ports of the sound card (chip 0 only) ---
void osd_opl_select_register(int chip, int reg);
void osd_opl_write_data(int chip, int value);
// Where the port writes go: this host has no OPL ports, so nothing unless a
// test listens.
extern void (*sound_opl_port_out)(int port, int value);

// --- master volume ---
// The master volume value for an attenuation: 256 at 0 dB, x 10^(-1/20) per dB.
int sound_master_value(int db);

// Frequency at which a voice plays a sample recorded at `rate` Hz: the device
// may play slower or faster than its nominal rate, while the sound system
// mixes at the measured one.
int sound_voice_frequency(int rate, int nominal, int measured);

// --- for tests ---
// The rate measurement and the pump's wait read the PC timer of host_clock().
// Where the device choice is read from (standard input).
extern FILE* sound_device_input;
// The nominal rate of the open device (0 with no sound).
int sound_nominal_rate();
// A voice's wave record (null when it has none) and stream state.
struct AudioWave;
const AudioWave* sound_voice_wave(int voice);
int sound_voice_is_stream(int voice);
