#include "LineSpeed.h"

// Only the kernel's view of the terminal here: <termios.h> must not be included in this file.
#include <asm/termbits.h>
#include <sys/ioctl.h>

bool SetArbitraryLineSpeed(int fd, uint32_t baud) {
    struct termios2 tio {};
    if (ioctl(fd, TCGETS2, &tio) != 0) {
        return false;
    }
    tio.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
    tio.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    tio.c_ospeed = baud;
    tio.c_ispeed = baud;
    return ioctl(fd, TCSETS2, &tio) == 0;
}

bool GetLineSpeed(int fd, uint32_t& outputBaud, uint32_t& inputBaud) {
    struct termios2 tio {};
    if (ioctl(fd, TCGETS2, &tio) != 0) {
        return false;
    }
    outputBaud = tio.c_ospeed;
    inputBaud = tio.c_ispeed;
    return true;
}
