// Streams: the frame buffers through which sound chips deliver each emulated
// frame to the mixer, rendered piecewise. Before a register write changes its
// sound a chip catches its stream up to "now", so the change lands on the right
// sample; the end of the frame renders the rest and hands the buffer over. A
// stream has one channel or several joined ones rendered by one callback, and
// each channel may run its finished frame through an RC low-pass filter.
// A stream's number is its first mixer channel's number.
#pragma once

// Renders count samples (signed 8- or 16-bit, as the stream was opened) at buffer.
using SoundStreamCallback = void (*)(int param, void* buffer, int count);
// Renders count samples into each of a joined stream's channel buffers.
using SoundStreamMultiCallback = void (*)(int param, void** buffers, int count);

int snd_streams_start();
void snd_streams_stop();

// -1 when the buffer cannot be allocated.
int snd_stream_open(const char* name, int level_word, int sample_rate, int bits, int param,
                    SoundStreamCallback callback);
int snd_stream_open_multi(int n, const char* const* names, const int* level_words, int sample_rate, int bits,
                          int param, SoundStreamMultiCallback callback);

// Renders the stream from its position up to now when more than
// min_interval_us microseconds of samples are due (any sample with 0).
void snd_stream_catch_up(int channel, int min_interval_us = 0);
void snd_streams_end_frame();

// Resistances in ohms, capacitance in picofarads (0: no filter).
void snd_stream_set_filter(int channel, int r1, int r2, int r3, int c);

int snd_stream_bits(int channel);
int snd_stream_rate(int channel);          // effective rate: frame length x frames per second
int snd_stream_frame_length(int channel);  // samples per frame
int snd_stream_position(int channel);      // samples of this frame rendered so far
void* snd_stream_buffer(int channel);
