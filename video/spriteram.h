// Sprite RAM shared by the drivers, the generic video routines and the core
// (which clears the sizes before the machine starts and, when the setup
// buffers sprites, allocates the frame-delayed copies).
#pragma once
#include <cstdint>

extern uint8_t* spriteram;
extern int spriteram_size;
extern uint8_t* spriteram_2;
extern int spriteram_2_size;
extern uint8_t* spriteram_buffer;
extern uint8_t* spriteram_2_buffer;
