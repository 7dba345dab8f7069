// Speech for a Votrax-style phoneme synthesizer, played as one recorded
// sample per phoneme: the driver loads the set, hands each phoneme byte the
// program sends to votrax_speak_byte and polls votrax_busy for the busy line.
#pragma once

// The 64 phoneme names by number, null-ended.
extern const char* const votrax_phoneme_names[65];

// Loads the sample set "votrax" for the phonemes; `channel` is the mixer
// channel (claimed by the caller) that speaks them.
void votrax_samples_load(int channel);
void votrax_samples_free();
// Bits 0-5 the phoneme, bits 6-7 the intonation.
void votrax_speak_byte(int byte);
// 1 while the phoneme plays, 0 once it stopped, -1 when sound is off.
int votrax_busy();
