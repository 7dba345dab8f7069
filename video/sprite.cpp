/*
 * Keeps no state: opening always succeeds and closing releases nothing.
 */
#include "video/sprite.h"

int sprite_open() { return 0; }
void sprite_close() {}
