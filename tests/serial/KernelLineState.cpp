#include "KernelLineState.h"

// The kernel's termios only: <termios.h> must not be included here.
#include <asm/termbits.h>
#include <sys/ioctl.h>

bool ReadKernelLineState(int fd, KernelLineState& state) {
    struct termios2 tio {};
    if (ioctl(fd, TCGETS2, &tio) != 0) {
        return false;
    }
    state = {tio.c_iflag, tio.c_oflag, tio.c_cflag, tio.c_lflag, tio.c_ispeed, tio.c_ospeed};
    return true;
}

uint32_t KernelArbitrarySpeedFlag() {
    return BOTHER;
}
uint32_t KernelSpeedMask() {
    return CBAUD;
}
