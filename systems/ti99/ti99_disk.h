// The TI disk controller card: a WD179x behind the DSR window 0x4000-0x5FFF
// while the card is switched on (CRU bit 0x880). The controller's data bus is
// inverted: 0x5FF0 status, 0x5FF2 track, 0x5FF4 sector and 0x5FF6 data read
// back the complement of the register in the high byte; 0x5FF8 command,
// 0x5FFA track, 0x5FFC sector and 0x5FFE data take the complement of the high
// byte; the rest of the window reads the card's DSR ROM. CRU bits 0x884-0x886
// select drive 0-2 (its floppy image opens then), 0x887 the side, 0x882 is
// the hold flag; reading CRU 0x880-0x887 gives 0x40.
#pragma once

inline constexpr int TI99_DISK_DRIVES = 3;

struct Ti99DiskCard {
  int card_on = 0;
  int hold = 0;
  int drive = -1;  // the selected drive, -1 none
  int side = 0;
  int irq = 0;  // the controller's interrupt request
  int drq = 0;  // and data request
  int told[TI99_DISK_DRIVES] = {};  // the console has heard that the image cannot be opened
};
extern Ti99DiskCard ti99_disk;

// The WD179x set up, drives 0 and 1 as 40 tracks, 1 side, 9 sectors of 256
// bytes in single density (drive 2 keeps the controller's defaults); the
// card off, no drive selected.
void ti99_disk_init();
void ti99_disk_stop();

int ti99_disk_dsr_r(int offset);
void ti99_disk_dsr_w(int offset, int data);
int ti99_disk_cru_r(int offset);
void ti99_disk_rom_w(int offset, int data);
void ti99_disk_hold_w(int offset, int data);
void ti99_disk_drive_select_w(int offset, int data);
void ti99_disk_side_w(int offset, int data);
void ti99_fdc_callback(int event);
