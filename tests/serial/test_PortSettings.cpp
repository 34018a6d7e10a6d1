/*
 * Checks the tables behind the port settings and the translation of a user's selection into them.
 * A selection holds indexes into the value and text tables, so the tests first pin down the tables
 * and the default indexes, then run MakePortSettings over sample selections. Reordering a table
 * changes what a stored index means and shows up here.
 */
#include <gtest/gtest.h>

#include "serial/PortSettings.h"

namespace {

TEST(PortSettingsTables, ValueAndTextTablesAgree) {
    const int bauds[] = {300,   600,   1200,  2400,  4800,  9600,
                         14400, 19200, 38400, 56000, 57600, 115200};
    // ASSERT, not EXPECT: the loop indexes the text list up to kBaudRateCount, and a shorter list
    // would be read past its end.
    ASSERT_EQ(g_baudRateText.size(), kBaudRateCount);
    for (int i = 0; i < kBaudRateCount; ++i) {
        EXPECT_EQ(g_baudRateValues[i], bauds[i]) << i;
        EXPECT_EQ(g_baudRateText[i], QString::number(bauds[i])) << i;
    }
    ASSERT_EQ(g_dataBitsText.size(), kDataBitsCount);
    for (int i = 0; i < kDataBitsCount; ++i) {
        EXPECT_EQ(g_dataBitsValues[i], 5 + i);
        EXPECT_EQ(g_dataBitsText[i], QString::number(5 + i));
    }
    EXPECT_EQ(g_stopBitsText, QStringList({"1", "1.5", "2"}));
}

// The indexes are looked up in the value tables instead of being compared as numbers, so the test
// holds the meaning of the defaults: index 5 must give 9600 and index 3 must give 8 data bits.
TEST(PortSettingsTables, SelectionStartsAtTheMainWindowsDefaults) {
    const PortSelection selection;
    EXPECT_EQ(selection.port, -1);
    EXPECT_EQ(g_baudRateValues[selection.baudIndex], 9600);
    EXPECT_EQ(g_dataBitsValues[selection.dataBitsIndex], 8);
    EXPECT_EQ(selection.parityIndex, 0);
    EXPECT_EQ(selection.stopBitsIndex, 0);
}

struct SelectionCase {
    PortSelection selection;
    PortSettings expected;
};

void PrintTo(const SelectionCase& c, std::ostream* out) {
    *out << "port " << c.selection.port << " baud " << c.selection.baudIndex << " data "
         << c.selection.dataBitsIndex << " parity " << c.selection.parityIndex << " stop "
         << c.selection.stopBitsIndex;
}

class MakePortSettingsTest : public testing::TestWithParam<SelectionCase> {};

// Fields are compared one at a time, so that a failure names the one that went wrong.
TEST_P(MakePortSettingsTest, TranslatesEveryField) {
    const PortSettings made = MakePortSettings(GetParam().selection);
    const PortSettings& expected = GetParam().expected;
    EXPECT_EQ(made.port, expected.port);
    EXPECT_EQ(made.byteSize, expected.byteSize);
    EXPECT_EQ(made.parity, expected.parity);
    EXPECT_EQ(made.stopBits, expected.stopBits);
    EXPECT_EQ(made.baudRate, expected.baudRate);
}

// In the last row port 300 keeps its low 8 bits, 300 - 256 = 44, baud index 10 gives 57600 and
// data index 3 gives 5 + 3 = 8 bits. Between them the rows use all five parities and all three
// stop bit choices.
INSTANTIATE_TEST_SUITE_P(
    Cases, MakePortSettingsTest,
    testing::Values(
        // The defaults; "no port" keeps its low 8 bits.
        SelectionCase{{-1, 5, 3, 0, 0}, {255, 8, NOPARITY, ONESTOPBIT, 9600}},
        SelectionCase{{12, 11, 2, 2, 2}, {12, 7, EVENPARITY, TWOSTOPBITS, 115200}},
        SelectionCase{{3, 0, 0, 3, 1}, {3, 5, MARKPARITY, ONE5STOPBITS, 300}},
        SelectionCase{{200, 6, 1, 4, 0}, {200, 6, SPACEPARITY, ONESTOPBIT, 14400}},
        SelectionCase{{256, 9, 3, 1, 2}, {0, 8, ODDPARITY, TWOSTOPBITS, 56000}},
        SelectionCase{{300, 10, 3, 0, 0}, {44, 8, NOPARITY, ONESTOPBIT, 57600}}));

}  // namespace
