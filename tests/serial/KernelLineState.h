#pragma once
// The tty state as the kernel holds it (termios2), read independently of the code under test:
// the speeds in bits per second, also those termios has no constant for.

#include <cstdint>

struct KernelLineState {
    uint32_t iflag;
    uint32_t oflag;
    uint32_t cflag;
    uint32_t lflag;
    uint32_t ispeed;
    uint32_t ospeed;
};

bool ReadKernelLineState(int fd, KernelLineState& state);
// BOTHER of <asm/termbits.h>: the speed is the number in ospeed, not a constant.
uint32_t KernelArbitrarySpeedFlag();
uint32_t KernelSpeedMask();  // CBAUD
