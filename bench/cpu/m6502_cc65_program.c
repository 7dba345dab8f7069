/* A busy C program for the 6502 benchmark, built with cc65 for its sim6502
   target: a sieve, a CRC-16 over a buffer and an insertion sort, ROUNDS
   times; the exit code is a checksum. */
#include <stdlib.h>

#define SIZE 4096
static unsigned char flags[SIZE];
static unsigned char buffer[1024];
static unsigned int keys[256];

static unsigned int sieve(void) {
  unsigned int i, k, count = 0;
  for (i = 0; i < SIZE; ++i) flags[i] = 1;
  for (i = 2; i < SIZE; ++i) {
    if (!flags[i]) continue;
    ++count;
    for (k = i + i; k < SIZE; k += i) flags[k] = 0;
  }
  return count;
}

static unsigned int crc16(void) {
  unsigned int crc = 0xffff, i;
  unsigned char bit;
  for (i = 0; i < sizeof buffer; ++i) {
    crc ^= (unsigned int)buffer[i] << 8;
    for (bit = 0; bit < 8; ++bit) crc = (crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1;
  }
  return crc;
}

static unsigned int sort(unsigned int seed) {
  unsigned int i, j, v;
  for (i = 0; i < 256; ++i) {
    seed = seed * 25173u + 13849u;
    keys[i] = seed;
  }
  for (i = 1; i < 256; ++i) {
    v = keys[i];
    for (j = i; j > 0 && keys[j - 1] > v; --j) keys[j] = keys[j - 1];
    keys[j] = v;
  }
  return keys[0] ^ keys[128] ^ keys[255];
}

int main(void) {
  unsigned int sum = 0, round, i;
  for (i = 0; i < sizeof buffer; ++i) buffer[i] = (unsigned char)(i * 7 + 3);
  for (round = 0; round < ROUNDS; ++round) {
    sum += sieve();
    sum ^= crc16();
    sum += sort(round);
  }
  return (int)((sum ^ (sum >> 8)) & 0x7f);
}
