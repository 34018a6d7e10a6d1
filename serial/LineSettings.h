#pragma once
// The termios image of a PortSettings record: raw binary mode, receiver on, modem lines ignored,
// received bytes passed on as read, and the framing and speed of the settings. Kept apart from the
// port so the mapping can be checked for every combination, also the parts a pseudo-terminal does
// not keep.

#include <termios.h>

#include "PortSettings.h"

// Whether a UART can run these settings: 5 ... 8 data bits, a parity and a stop-bit code of the
// tables, a rate above 0, 1.5 stop bits only with 5 data bits and 2 stop bits only with 6 ... 8.
bool IsValidLineSetting(const PortSettings& settings);

// The termios constant for baud; B0 when termios has none (14400, 56000), which then goes
// through SetArbitraryLineSpeed.
speed_t TermiosSpeedConstant(uint32_t baud);

// Rewrites tio (as tcgetattr gave it) for the settings; the speed only when it has a constant.
// False, with tio unchanged, for settings IsValidLineSetting refuses.
bool ApplyToTermios(const PortSettings& settings, termios& tio);

// The c_cflag bits that carry the framing.
constexpr tcflag_t kFramingFlags = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB;

enum class AppliedLine { Taken, FramingDropped, SpeedChanged };

// Whether the device runs what was asked, as read back after setting it: tcsetattr succeeds when
// any part was taken, so a driver that cannot do a framing (mark or space parity on some USB
// adapters) drops it silently, and one that cannot do a rate rounds or ignores it. wanted is the
// termios that was set, applied the one read back, the speeds those the kernel reports. A
// pseudo-terminal has no line and always reports 8 data bits without parity; the rest of its
// framing it keeps.
AppliedLine CheckAppliedLine(const PortSettings& settings, const termios& wanted,
                             const termios& applied, uint32_t outputBaud, uint32_t inputBaud,
                             bool pseudoTerminal);
