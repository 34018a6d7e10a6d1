#pragma once
// Line speeds that termios has no constant for. The kernel's termios2 interface takes any rate in
// bits per second; its header clashes with <termios.h>, so it is used only in LineSpeed.cpp and
// callers see plain functions.

#include <cstdint>

// Sets input and output speed of the open tty fd to baud (BOTHER). Keeps every other flag.
bool SetArbitraryLineSpeed(int fd, uint32_t baud);

// Reads the output and input speed in bits per second as the kernel holds them.
bool GetLineSpeed(int fd, uint32_t& outputBaud, uint32_t& inputBaud);
