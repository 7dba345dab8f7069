#include <cstdio>

int main(int argc, char** argv) {
  (void)argv;
  if (argc < 2) {
    std::printf("usage: orvo machine [image] [options]\n");
    return 0;
  }
  std::fprintf(stderr, "orvo: no systems are built yet\n");
  return 1;
}
