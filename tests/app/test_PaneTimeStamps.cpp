// A pane's time stamps on the text the window hands it, without a window: a stamp in front of
// each line's first character, a new line after a silence, and the pane's own line rule ("\r\n",
// "\r", "\n"; a pair split across two texts is one break). The window's use of it, on a real
// pseudo-terminal, is test_TerminalTimeStamps.cpp's.

#include <gtest/gtest.h>

#include <QDateTime>
#include <string>
#include <vector>

#include "app/PaneTimeStamps.h"

namespace {

// 11:13:17.123 local time, plus ms.
qint64 At(qint64 ms) {
    return QDateTime(QDate(2026, 12, 25), QTime(11, 13, 17, 123)).toMSecsSinceEpoch() + ms;
}

struct Text {
    std::string text;
    qint64 ms;
};

struct Case {
    const char* name;
    std::vector<Text> texts;
    std::string shown;
};

class PaneTimeStampsTest : public ::testing::TestWithParam<Case> {};

TEST_P(PaneTimeStampsTest, Stamps) {
    PaneTimeStamps stamps(100);
    std::string out;
    for (const Text& t : GetParam().texts) {
        stamps.Stamp(t.text, At(t.ms), out);
    }
    EXPECT_EQ(out, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PaneTimeStampsTest,
    ::testing::Values(
        Case{"FirstLine", {{"41 42 ", 0}}, "[11:13:17.123] 41 42 "},
        Case{"ShortPauseGoesOn", {{"41 ", 0}, {"42 ", 99}}, "[11:13:17.123] 41 42 "},
        Case{"SilenceBeginsALine",
             {{"41 ", 0}, {"42 ", 50}, {"43 ", 150}},
             "[11:13:17.123] 41 42 \r\n[11:13:17.273] 43 "},
        Case{"LineFeedByteBreakNeedsNoMore",
             {{"41 ", 0}, {"\r\n02 43 ", 200}},
             "[11:13:17.123] 41 \r\n[11:13:17.323] 02 43 "},
        Case{"EveryBreakOfOneText",
             {{"a\r\nb\rc\nd", 0}},
             "[11:13:17.123] a\r\n[11:13:17.123] b\r[11:13:17.123] c\n[11:13:17.123] d"},
        Case{"PairSplitAcrossTextsIsOneBreak",
             {{"a\r", 0}, {"\nb", 10}},
             "[11:13:17.123] a\r\n[11:13:17.133] b"},
        Case{"EmptyLinesCarryNone",
             {{"\r\n02 ", 0}, {"\r\n\r\n", 10}},
             "\r\n[11:13:17.123] 02 \r\n\r\n"},
        Case{"TheStampIsTheLinesFirstByte",
             {{"41 ", 0}, {"42 \r\n", 30}, {"03 ", 60}},
             "[11:13:17.123] 41 42 \r\n[11:13:17.183] 03 "},
        Case{"MillisecondsAcrossASecond",
             {{"x", 876}, {"y", 1877}},
             "[11:13:17.999] x\r\n[11:13:19.000] y"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(PaneTimeStampsRestartTest, TurnedOnMidLineThatLineGoesOnUnbrokenAndTheNextIsStamped) {
    PaneTimeStamps stamps(100);
    std::string out;
    stamps.Stamp("40 ", At(-5000), out);
    stamps.Restart(false);  // the pane's last line already holds text, long before
    out.clear();
    stamps.Stamp("41 ", At(0), out);
    stamps.Stamp("42 \r\n43 ", At(20), out);
    // From then on the silence rule holds as on any stamped line.
    stamps.Stamp("44 ", At(200), out);
    EXPECT_EQ(out, "41 42 \r\n[11:13:17.143] 43 \r\n[11:13:17.323] 44 ");

    stamps.Restart(true);  // the pane was emptied
    out.clear();
    stamps.Stamp("45 ", At(210), out);
    EXPECT_EQ(out, "[11:13:17.333] 45 ");
}

TEST(PaneTimeStampsRestartTest, AddsNoMoreThanItSays) {
    PaneTimeStamps stamps(100);
    std::string out;
    const std::string text = "\n\na\nb\r\nc";
    stamps.Stamp("z", At(0), out);
    out.clear();
    stamps.Stamp(text, At(500), out);
    EXPECT_LE(static_cast<qsizetype>(out.size() - text.size()),
              PaneTimeStamps::MaxAdded(static_cast<qsizetype>(text.size())));
}

}  // namespace
