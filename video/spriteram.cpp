/*
 * Defines the shared sprite RAM pointers and sizes, initially null and zero.
 */
#include "video/spriteram.h"

uint8_t* spriteram = nullptr;
int spriteram_size = 0;
uint8_t* spriteram_2 = nullptr;
int spriteram_2_size = 0;
uint8_t* spriteram_buffer = nullptr;
uint8_t* spriteram_2_buffer = nullptr;
