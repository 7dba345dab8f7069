// The sprite manager. No system of this program draws through it: it is
// opened and closed with the video, takes nothing and frees nothing.
#pragma once

int sprite_open();  // 0: success
void sprite_close();
