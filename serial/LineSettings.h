#pragma once
// The termios image of a PortSettings record: raw binary mode, receiver on, modem lines ignored,
// parity checking on, and the framing and speed of the settings. Kept apart from the port so the
// mapping can be checked for every combination, also the parts a pseudo-terminal does not keep.

#include <termios.h>

#include "PortSettings.h"

// Whether a UART can run these settings: 5 ... 8 data bits, a parity and a stop-bit code of the
// tables, a rate above 0, and 1.5 stop bits only with 5 data bits.
bool IsValidLineSetting(const PortSettings& settings);

// The termios constant for baud; B0 when termios has none (14400, 56000), which then goes
// through SetArbitraryLineSpeed.
speed_t TermiosSpeedConstant(uint32_t baud);

// Rewrites tio (as tcgetattr gave it) for the settings; the speed only when it has a constant.
// False, with tio unchanged, for settings IsValidLineSetting refuses.
bool ApplyToTermios(const PortSettings& settings, termios& tio);

// The c_cflag bits that carry the framing.
constexpr tcflag_t kFramingFlags = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB;
