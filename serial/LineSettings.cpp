#include "LineSettings.h"

bool IsValidLineSetting(const PortSettings& settings) {
    const bool sizeOk = settings.byteSize >= 5 && settings.byteSize <= 8;
    // A UART's second stop bit is half a bit long in 5-bit mode, so 5 data bits go with 1 or 1.5
    // stop bits and the other sizes with 1 or 2, as a desktop serial driver allows them.
    const bool stopOk = settings.stopBits == ONESTOPBIT ||
                        (settings.stopBits == ONE5STOPBITS && settings.byteSize == 5) ||
                        (settings.stopBits == TWOSTOPBITS && settings.byteSize != 5);
    return sizeOk && stopOk && settings.parity <= SPACEPARITY && settings.baudRate > 0;
}

speed_t TermiosSpeedConstant(uint32_t baud) {
    switch (baud) {
        case 300:
            return B300;
        case 600:
            return B600;
        case 1200:
            return B1200;
        case 2400:
            return B2400;
        case 4800:
            return B4800;
        case 9600:
            return B9600;
        case 19200:
            return B19200;
        case 38400:
            return B38400;
        case 57600:
            return B57600;
        case 115200:
            return B115200;
        case 230400:
            return B230400;
        case 460800:
            return B460800;
        case 921600:
            return B921600;
        default:
            return B0;
    }
}

bool ApplyToTermios(const PortSettings& settings, termios& tio) {
    if (!IsValidLineSetting(settings)) {
        return false;
    }
    // A Linux tty starts cooked: echo, CR/LF mapping and XON/XOFF would corrupt binary data,
    // which a desktop serial driver never touches.
    ::cfmakeraw(&tio);
    // The UART sends and checks the parity bit of the framing below. What the line discipline
    // does with a byte that came with an error is another matter: with INPCK it puts 0x00 in its
    // place (or drops it, or inserts marks), and a break adds a 0x00 of its own. Received bytes
    // are handed over as they arrived, errors and breaks unreported, so neither is asked for;
    // this also lets the kernel copy received bytes straight through.
    tio.c_iflag &= ~(INPCK | IGNPAR | PARMRK | BRKINT | IXOFF | IXANY | IMAXBEL);
    tio.c_iflag |= IGNBRK;
    // Hardware flow control stays as the driver (or the user, with stty) set it.
    tio.c_cflag &= ~kFramingFlags;
    tio.c_cflag |= CREAD | CLOCAL;  // receiver on, modem lines ignored
    static const tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    tio.c_cflag |= sizes[settings.byteSize - 5];
    switch (settings.parity) {
        case ODDPARITY:
            tio.c_cflag |= PARENB | PARODD;
            break;
        case EVENPARITY:
            tio.c_cflag |= PARENB;
            break;
        case MARKPARITY:
            tio.c_cflag |= PARENB | CMSPAR | PARODD;
            break;
        case SPACEPARITY:
            tio.c_cflag |= PARENB | CMSPAR;
            break;
        default:
            break;
    }
    // 1.5 stop bits are CSTOPB in 5-bit mode.
    if (settings.stopBits != ONESTOPBIT) {
        tio.c_cflag |= CSTOPB;
    }
    tio.c_cc[VMIN] = 1;  // a non-blocking read then says EAGAIN, not 0, when nothing is there
    tio.c_cc[VTIME] = 0;
    // The input speed follows the output speed. A rate set through termios2 before (by this
    // program or another) leaves its own input rate in CIBAUD, which cfsetispeed does not touch.
    tio.c_cflag &= ~CIBAUD;
    const speed_t speed = TermiosSpeedConstant(settings.baudRate);
    if (speed != B0) {
        ::cfsetispeed(&tio, speed);
        ::cfsetospeed(&tio, speed);
    }
    return true;
}

AppliedLine CheckAppliedLine(const PortSettings& settings, const termios& wanted,
                             const termios& applied, uint32_t outputBaud, uint32_t inputBaud,
                             bool pseudoTerminal) {
    const tcflag_t checked = pseudoTerminal ? kFramingFlags & ~(CSIZE | PARENB) : kFramingFlags;
    if ((applied.c_cflag & checked) != (wanted.c_cflag & checked)) {
        return AppliedLine::FramingDropped;
    }
    if (outputBaud != settings.baudRate || inputBaud != settings.baudRate) {
        return AppliedLine::SpeedChanged;
    }
    return AppliedLine::Taken;
}
