// ORVO: emulator of home computers and consoles. The program's steps live in
// frontend.cpp so that tests can run them.
#include "platform/frontend.h"

int main(int argc, char** argv) { return frontend_main(argc, argv); }
