/*
 * Checks, without opening a port, how line settings become RFC 2217 requests and how answers are
 * read back. Requests carry commands 1 to 4, an answer the same number plus 100, and
 * AnsweredCommand takes the 100 off again. ValueText and CommandName expect the number without it.
 */
#include <gtest/gtest.h>

#include "serial/ComPortOption.h"

namespace {

namespace cpo = com_port_option;
using Bytes = std::vector<uint8_t>;

struct Case {
    PortSettings settings;
    Bytes rate, size, parity, stop;  // the values RFC 2217 gives them
};

TEST(ComPortOption, SettingsBecomeTheRfcsValues) {
    // Rates are four bytes, highest first: 115200 is 0x0001C200. Stop codes don't follow the
    // length: two stop bits are 2, 1.5 are 3.
    const Case cases[] = {
        {{1, 8, NOPARITY, ONESTOPBIT, 115200}, {0x00, 0x01, 0xC2, 0x00}, {8}, {1}, {1}},
        {{1, 7, ODDPARITY, TWOSTOPBITS, 9600}, {0x00, 0x00, 0x25, 0x80}, {7}, {2}, {2}},
        {{1, 6, EVENPARITY, ONESTOPBIT, 300}, {0x00, 0x00, 0x01, 0x2C}, {6}, {3}, {1}},
        {{1, 5, MARKPARITY, ONE5STOPBITS, 14400}, {0x00, 0x00, 0x38, 0x40}, {5}, {4}, {3}},
        {{1, 8, SPACEPARITY, TWOSTOPBITS, 0xFFFFFFFF}, {0xFF, 0xFF, 0xFF, 0xFF}, {8}, {5}, {2}},
    };
    for (const Case& c : cases) {
        const std::vector<cpo::Request> requests = cpo::SettingRequests(c.settings);
        // Fatal, because the indexing below would run past a shorter list.
        ASSERT_EQ(requests.size(), 4u);
        EXPECT_EQ(requests[0].command, 1);
        EXPECT_EQ(requests[0].value, c.rate) << c.settings.baudRate;
        EXPECT_EQ(requests[1].command, 2);
        EXPECT_EQ(requests[1].value, c.size);
        EXPECT_EQ(requests[2].command, 3);
        EXPECT_EQ(requests[2].value, c.parity);
        EXPECT_EQ(requests[3].command, 4);
        EXPECT_EQ(requests[3].value, c.stop);
    }
}

TEST(ComPortOption, OnlyAnswersToTheFourSettingsCount) {
    EXPECT_EQ(cpo::AnsweredCommand({101, 0, 0, 0x25, 0x80}), 1);
    EXPECT_EQ(cpo::AnsweredCommand({104, 1}), 4);
    // 100 and 105 lie just outside the accepted 101 to 104; a bare 4 lacks the 100 and is no
    // answer.
    for (const Bytes& message : {Bytes{}, Bytes{1, 8}, Bytes{100}, Bytes{105, 1}, Bytes{106, 0},
                                 Bytes{107, 0x30}, Bytes{108}, Bytes{109}, Bytes{4, 1}}) {
        EXPECT_FALSE(cpo::AnsweredCommand(message).has_value())
            << int(message.empty() ? -1 : message[0]);
    }
}

TEST(ComPortOption, ValuesReadAsTheDialogWritesThem) {
    EXPECT_EQ(cpo::ValueText(1, {0x00, 0x01, 0xC2, 0x00}), "115200 bps");
    EXPECT_EQ(cpo::ValueText(2, {7}), "7");
    EXPECT_EQ(cpo::ValueText(3, {1}), "None");
    EXPECT_EQ(cpo::ValueText(3, {5}), "Space");
    // A code without a name shows as its number.
    EXPECT_EQ(cpo::ValueText(3, {9}), "9");
    EXPECT_EQ(cpo::ValueText(4, {3}), "1.5");
    EXPECT_EQ(cpo::ValueText(4, {2}), "2");
    // A rate needs four bytes; a value of the wrong length shows only its size.
    EXPECT_EQ(cpo::ValueText(1, {0x00, 0x01}), "(2 bytes)");
    EXPECT_EQ(cpo::ValueText(2, {}), "(0 bytes)");
    EXPECT_EQ(cpo::CommandName(3), "SET-PARITY");
}

}  // namespace
