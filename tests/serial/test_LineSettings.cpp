// The termios image of every framing. A pseudo-terminal keeps only part of it (it always reports
// 8 data bits without parity), so the size and parity bits are checked here on the image itself.

#include <gtest/gtest.h>

#include <tuple>

#include "serial/LineSettings.h"

namespace {

// A tty as it starts: cooked, with the flags a previous program may have left behind, and with
// or without hardware flow control as the driver or the user (stty crtscts) set it.
termios CookedTermios(tcflag_t flowControl = CRTSCTS) {
    termios tio{};
    tio.c_iflag =
        ICRNL | IXON | IXOFF | IXANY | IMAXBEL | PARMRK | IGNPAR | ISTRIP | INLCR | INPCK | BRKINT;
    tio.c_oflag = OPOST | ONLCR;
    tio.c_lflag = ECHO | ECHOE | ICANON | ISIG | IEXTEN;
    tio.c_cflag = CS7 | PARENB | flowControl | HUPCL | CSTOPB;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 5;
    cfsetispeed(&tio, B1200);
    cfsetospeed(&tio, B1200);
    return tio;
}

class LineSettingsTest
    : public testing::TestWithParam<std::tuple<int /*size*/, int /*parity*/, int /*stop*/>> {};

TEST_P(LineSettingsTest, FramingAndRawModeForEveryCombination) {
    const auto [size, parity, stop] = GetParam();
    const PortSettings settings{1, static_cast<uint8_t>(size), static_cast<uint8_t>(parity),
                                static_cast<uint8_t>(stop), 9600};
    termios tio = CookedTermios();
    // 1.5 stop bits exist only with 5 data bits, and 5 data bits only with 1 or 1.5 stop bits.
    const bool valid = size == 5 ? stop != TWOSTOPBITS : stop != ONE5STOPBITS;
    ASSERT_EQ(ApplyToTermios(settings, tio), valid);
    if (!valid) {
        const termios untouched = CookedTermios();
        EXPECT_EQ(tio.c_cflag, untouched.c_cflag);
        EXPECT_EQ(tio.c_lflag, untouched.c_lflag);
        return;
    }
    const tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    const tcflag_t parityBits[] = {0, PARENB | PARODD, PARENB, PARENB | CMSPAR | PARODD,
                                   PARENB | CMSPAR};
    const tcflag_t stopBits = stop == ONESTOPBIT ? 0 : CSTOPB;
    EXPECT_EQ(tio.c_cflag & kFramingFlags, sizes[size - 5] | parityBits[parity] | stopBits);
    EXPECT_EQ(tio.c_cflag & (CREAD | CLOCAL), CREAD | CLOCAL);
    // Bytes as they were read: no 0x00 for a byte with a parity or framing error (INPCK without
    // IGNPAR and PARMRK), none for a break (IGNBRK), and no marks to take out again (PARMRK).
    EXPECT_EQ(tio.c_iflag & IGNBRK, static_cast<tcflag_t>(IGNBRK));
    EXPECT_EQ(tio.c_iflag & (ICRNL | INLCR | IGNCR | IXON | IXOFF | IXANY | ISTRIP | PARMRK |
                             IGNPAR | INPCK | BRKINT | IMAXBEL),
              0u);
    EXPECT_EQ(tio.c_oflag & OPOST, 0u);
    EXPECT_EQ(tio.c_lflag & (ECHO | ECHONL | ICANON | ISIG | IEXTEN), 0u);
    EXPECT_EQ(tio.c_cc[VMIN], 1);
    EXPECT_EQ(tio.c_cc[VTIME], 0);
    EXPECT_EQ(cfgetospeed(&tio), B9600);
    EXPECT_EQ(cfgetispeed(&tio), B9600);
}

TEST(LineSettings, HardwareFlowControlStaysAsTheDriverHadIt) {
    for (const tcflag_t flow : {tcflag_t{0}, tcflag_t{CRTSCTS}}) {
        termios tio = CookedTermios(flow);
        ASSERT_TRUE(ApplyToTermios({1, 8, NOPARITY, ONESTOPBIT, 9600}, tio));
        EXPECT_EQ(tio.c_cflag & CRTSCTS, flow);
    }
}

INSTANTIATE_TEST_SUITE_P(AllFramings, LineSettingsTest,
                         testing::Combine(testing::Values(5, 6, 7, 8), testing::Range(0, 5),
                                          testing::Range(0, 3)));

TEST(LineSettings, RatesWithoutConstantGoThroughTermios2) {
    const struct {
        uint32_t baud;
        speed_t constant;
    } cases[] = {{300, B300},     {600, B600},      {1200, B1200},   {2400, B2400},
                 {4800, B4800},   {9600, B9600},    {14400, B0},     {19200, B19200},
                 {38400, B38400}, {56000, B0},      {57600, B57600}, {115200, B115200},
                 {250000, B0},    {921600, B921600}};
    for (const auto& c : cases) {
        EXPECT_EQ(TermiosSpeedConstant(c.baud), c.constant) << c.baud;
    }
}

TEST(LineSettings, AppliedLineMustBeWhatWasAsked) {
    // What a driver may hand back after tcsetattr succeeded: the framing kept or dropped, the
    // rate kept, rounded or ignored.
    const PortSettings settings{1, 7, MARKPARITY, ONESTOPBIT, 14400};
    termios wanted = CookedTermios();
    ASSERT_TRUE(ApplyToTermios(settings, wanted));
    const auto without = [&](tcflag_t bits) {
        termios applied = wanted;
        applied.c_cflag &= ~bits;
        return applied;
    };
    termios ptyView = without(CSIZE | PARENB);
    ptyView.c_cflag |= CS8;
    const struct {
        const char* what;
        termios applied;
        uint32_t out, in;
        bool pseudoTerminal;
        AppliedLine expected;
    } cases[] = {
        {"all taken", wanted, 14400, 14400, false, AppliedLine::Taken},
        {"mark parity dropped", without(CMSPAR), 14400, 14400, false, AppliedLine::FramingDropped},
        {"parity dropped", without(PARENB), 14400, 14400, false, AppliedLine::FramingDropped},
        {"pty: 8 bits, no parity", ptyView, 14400, 14400, true, AppliedLine::Taken},
        {"pty drops stick parity", without(CSIZE | PARENB | CMSPAR), 14400, 14400, true,
         AppliedLine::FramingDropped},
        {"rate rounded", wanted, 14406, 14406, false, AppliedLine::SpeedChanged},
        {"rate ignored", wanted, 9600, 9600, false, AppliedLine::SpeedChanged},
        {"input rate left behind", wanted, 14400, 115200, false, AppliedLine::SpeedChanged},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CheckAppliedLine(settings, wanted, c.applied, c.out, c.in, c.pseudoTerminal),
                  c.expected)
            << c.what;
    }
}

TEST(LineSettings, RefusesWhatNoUartRuns) {
    const PortSettings refused[] = {{1, 4, NOPARITY, ONESTOPBIT, 9600},
                                    {1, 9, NOPARITY, ONESTOPBIT, 9600},
                                    {1, 8, 5, ONESTOPBIT, 9600},
                                    {1, 8, NOPARITY, 3, 9600},
                                    {1, 8, NOPARITY, ONESTOPBIT, 0},
                                    {1, 6, NOPARITY, ONE5STOPBITS, 9600},
                                    {1, 8, EVENPARITY, ONE5STOPBITS, 9600},
                                    {1, 5, NOPARITY, TWOSTOPBITS, 9600},
                                    {1, 5, MARKPARITY, TWOSTOPBITS, 56000}};
    for (const PortSettings& settings : refused) {
        EXPECT_FALSE(IsValidLineSetting(settings))
            << int(settings.byteSize) << " " << int(settings.parity) << " "
            << int(settings.stopBits) << " " << settings.baudRate;
    }
    EXPECT_TRUE(IsValidLineSetting({1, 5, MARKPARITY, ONE5STOPBITS, 14400}));
}

}  // namespace
