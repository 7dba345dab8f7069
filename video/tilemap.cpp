/*
 * Holds no state: opening returns 0, closing releases nothing.
 */
#include "video/tilemap.h"

int tilemap_open() { return 0; }
void tilemap_close() {}
