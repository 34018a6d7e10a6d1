#include "LineSettings.h"

bool IsValidLineSetting(const PortSettings& settings) {
    const bool sizeOk = settings.byteSize >= 5 && settings.byteSize <= 8;
    // A UART sends 1.5 stop bits only in 5-bit mode (where "two" means 1.5); a desktop serial
    // driver refuses 1.5 with any other size.
    const bool stopOk = settings.stopBits == ONESTOPBIT || settings.stopBits == TWOSTOPBITS ||
                        (settings.stopBits == ONE5STOPBITS && settings.byteSize == 5);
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
    tio.c_iflag &= ~(IGNPAR | PARMRK | IXOFF | IXANY | IMAXBEL);
    tio.c_iflag |= INPCK;  // parity checking is on whatever the parity, "none" included
    tio.c_cflag &= ~(kFramingFlags | CRTSCTS);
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
    // In 5-bit mode the UART's "two stop bits" are 1.5, so both codes map to CSTOPB there.
    if (settings.stopBits != ONESTOPBIT) {
        tio.c_cflag |= CSTOPB;
    }
    tio.c_cc[VMIN] = 1;  // a non-blocking read then says EAGAIN, not 0, when nothing is there
    tio.c_cc[VTIME] = 0;
    const speed_t speed = TermiosSpeedConstant(settings.baudRate);
    if (speed != B0) {
        ::cfsetispeed(&tio, speed);
        ::cfsetospeed(&tio, speed);
    }
    return true;
}
