// The termios image of each flow-control choice, checked on termios records (every combination
// of what the device had before), and the choice's key in the settings file. The same choices on
// a real pseudo-terminal are in test_CComPortLineControl.cpp.

#include <gtest/gtest.h>

#include "serial/LineControl.h"

namespace {

struct FlowCase {
    const char* name;
    FlowControl choice;
    bool hardwareBefore;  // CRTSCTS as the driver had it
    bool crtscts;         // afterwards
    bool ixon;
    bool ixoff;
};

const FlowCase kFlowCases[] = {
    {"KeepLeavesHardwareOn", FlowControl::KeepDevice, true, true, false, false},
    {"KeepLeavesHardwareOff", FlowControl::KeepDevice, false, false, false, false},
    {"NoneTurnsHardwareOff", FlowControl::None, true, false, false, false},
    {"NoneStaysOff", FlowControl::None, false, false, false, false},
    {"RtsCtsFromOff", FlowControl::RtsCts, false, true, false, false},
    {"RtsCtsStaysOn", FlowControl::RtsCts, true, true, false, false},
    {"XonXoffTurnsHardwareOff", FlowControl::XonXoff, true, false, true, true},
    {"XonXoffFromOff", FlowControl::XonXoff, false, false, true, true},
};

class FlowControlFlagsTest : public testing::TestWithParam<FlowCase> {};

TEST_P(FlowControlFlagsTest, SetsExactlyTheFlowBits) {
    const FlowCase& c = GetParam();
    // Software flow control on as a fresh Linux tty has it (IXON), IXANY too, and other bits that
    // must stay as they are.
    for (const bool softwareBefore : {false, true}) {
        SCOPED_TRACE(softwareBefore);
        termios tio{};
        tio.c_cflag = CS8 | CREAD | CLOCAL | (c.hardwareBefore ? CRTSCTS : 0);
        tio.c_iflag = IGNBRK | (softwareBefore ? IXON | IXOFF | IXANY : 0);
        tio.c_cc[VSTART] = 0x01;
        tio.c_cc[VSTOP] = 0x02;
        ApplyFlowControl(c.choice, tio);
        EXPECT_EQ((tio.c_cflag & CRTSCTS) != 0, c.crtscts);
        EXPECT_EQ((tio.c_iflag & IXON) != 0, c.ixon);
        EXPECT_EQ((tio.c_iflag & IXOFF) != 0, c.ixoff);
        EXPECT_EQ(tio.c_iflag & IXANY, 0u) << "any byte would restart a line held by XOFF";
        EXPECT_EQ(tio.c_cflag & ~CRTSCTS, static_cast<tcflag_t>(CS8 | CREAD | CLOCAL));
        EXPECT_EQ(tio.c_iflag & IGNBRK, static_cast<tcflag_t>(IGNBRK));
        if (c.ixon) {
            EXPECT_EQ(tio.c_cc[VSTART], 0x11);
            EXPECT_EQ(tio.c_cc[VSTOP], 0x13);
        }
        EXPECT_EQ(FlowControlInForce(tio), c.crtscts ? FlowControl::RtsCts
                                           : c.ixon  ? FlowControl::XonXoff
                                                     : FlowControl::None);
    }
}

INSTANTIATE_TEST_SUITE_P(Choices, FlowControlFlagsTest, testing::ValuesIn(kFlowCases),
                         [](const testing::TestParamInfo<FlowCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(FlowControlKeyTest, EveryChoiceComesBackFromItsKeyAndStrangersAreNone) {
    for (const FlowControl choice :
         {FlowControl::KeepDevice, FlowControl::None, FlowControl::RtsCts, FlowControl::XonXoff}) {
        EXPECT_EQ(FlowControlFromKey(FlowControlKey(choice)), choice);
    }
    EXPECT_EQ(FlowControlKey(FlowControl::XonXoff), QStringLiteral("xonxoff"));
    for (const char* key : {"", "XONXOFF", "rts", "hardware", "none "}) {
        EXPECT_EQ(FlowControlFromKey(QString::fromLatin1(key)), std::nullopt) << key;
    }
}

}  // namespace
