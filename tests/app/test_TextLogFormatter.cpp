// The text log's lines from traffic and events, without a thread or a file: where lines break
// (16 bytes, the line-feed byte, a silence, a change of direction, an event) and what a line
// says. The writer thread and the file are test_SessionLog.cpp's.

#include <gtest/gtest.h>

#include <QDateTime>
#include <string>
#include <vector>

#include "app/TextLogFormatter.h"

namespace {

using Direction = TextLogFormatter::Direction;

// 2026-12-25 11:13:17.123 local time, plus ms.
qint64 At(qint64 ms = 0) {
    // The stamp is built from local calendar fields, so the expected texts hold in whatever time
    // zone the test runs. At(882) reads 11:13:18.005, because 123 + 882 = 1005 ms carries into the
    // next second.
    return QDateTime(QDate(2026, 12, 25), QTime(11, 13, 17, 123)).toMSecsSinceEpoch() + ms;
}

struct Piece {
    Direction direction;
    std::string bytes;
    qint64 ms;  // after At()
    // With 0xFF here a 0x0A in the bytes does not end the line, as NoLineFeedByte shows. Cases
    // about other kinds of break leave it at the default.
    uint8_t lineFeed = 0xFF;
};

struct Case {
    const char* name;
    std::vector<Piece> pieces;
    std::string log;  // after EndLine
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of Case. Without
// it a failure would print the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class TextLogFormatterTest : public ::testing::TestWithParam<Case> {};

TEST_P(TextLogFormatterTest, Lines) {
    const Case& c = GetParam();
    // The 100 is the silence in milliseconds that begins a new line: B, 99 ms after A, still joins
    // it, while C, 100 ms after B, does not.
    TextLogFormatter formatter(100);
    std::string out;
    // One formatter and one string serve all pieces of a case, so a line left open by one piece
    // can be continued by the next.
    for (const Piece& piece : c.pieces) {
        formatter.AddBytes(piece.direction, reinterpret_cast<const uint8_t*>(piece.bytes.data()),
                           piece.bytes.size(), At(piece.ms), piece.lineFeed, out);
    }
    // The last line is still open here unless a break has just ended it. Without this call it
    // would be missing from the text.
    formatter.EndLine(out);
    EXPECT_EQ(out, c.log);
}

const std::string k16 = "0123456789abcdef";

// A line keeps the time of its first byte: in PiecesJoinUntilSixteen the second piece gives
// "abcdef" to the line stamped .123, and its "XY" begins a line stamped .163. The explicit length
// 7 in NonPrintableAndHighBytes keeps the leading zero byte, which would otherwise end the string.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextLogFormatterTest,
    ::testing::Values(
        Case{"LineFeedEndsTheLineAfterIt",
             {{Direction::Rx, "ABC\r\nDE", 0, 0x0A}},
             "2026-12-25 11:13:17.123 RX  41 42 43 0D 0A  ABC..\n"
             "2026-12-25 11:13:17.123 RX  44 45  DE\n"},
        Case{"NoLineFeedByte",
             {{Direction::Rx, "A\nB", 0, 0xFF}},
             "2026-12-25 11:13:17.123 RX  41 0A 42  A.B\n"},
        Case{"SixteenBytesALine",
             {{Direction::Rx, k16 + "XY", 0}},
             "2026-12-25 11:13:17.123 RX  30 31 32 33 34 35 36 37 38 39 61 62 63 64 65 66  "
             "0123456789abcdef\n"
             "2026-12-25 11:13:17.123 RX  58 59  XY\n"},
        Case{"PiecesJoinUntilSixteen",
             {{Direction::Rx, "0123456789", 0}, {Direction::Rx, "abcdefXY", 40}},
             "2026-12-25 11:13:17.123 RX  30 31 32 33 34 35 36 37 38 39 61 62 63 64 65 66  "
             "0123456789abcdef\n"
             "2026-12-25 11:13:17.163 RX  58 59  XY\n"},
        Case{"ShorterSilenceJoinsTheLine",
             {{Direction::Rx, "A", 0}, {Direction::Rx, "B", 99}},
             "2026-12-25 11:13:17.123 RX  41 42  AB\n"},
        Case{"SilenceBeginsALine",
             {{Direction::Rx, "A", 0}, {Direction::Rx, "B", 50}, {Direction::Rx, "C", 150}},
             "2026-12-25 11:13:17.123 RX  41 42  AB\n"
             "2026-12-25 11:13:17.273 RX  43  C\n"},
        Case{"DirectionChangeBeginsALine",
             {{Direction::Tx, "AT\r", 0}, {Direction::Rx, "OK", 5}},
             "2026-12-25 11:13:17.123 TX  41 54 0D  AT.\n"
             "2026-12-25 11:13:17.128 RX  4F 4B  OK\n"},
        Case{"NonPrintableAndHighBytes",
             {{Direction::Rx, std::string("\x00\x1F \x7E\x7F\x80\xFF", 7), 0}},
             "2026-12-25 11:13:17.123 RX  00 1F 20 7E 7F 80 FF  .. ~...\n"},
        Case{"MillisecondsKeepThreeDigits",
             {{Direction::Rx, "A", 882}},
             "2026-12-25 11:13:18.005 RX  41  A\n"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The suite has a name of its own because gtest does not let plain TESTs share a suite with a
// fixture class.
TEST(TextLogFormatterEventTest, AnEventEndsTheOpenLineAndStandsAlone) {
    TextLogFormatter formatter(100);
    std::string out;
    formatter.AddBytes(Direction::Rx, reinterpret_cast<const uint8_t*>("AB"), 2, At(), 0xFF, out);
    // Bytes reach the output only when their line ends, so a caller must look at HasOpenLine to
    // know that something is pending.
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(formatter.HasOpenLine());
    formatter.AddEvent(At(10), "disconnected COM7", out);
    EXPECT_FALSE(formatter.HasOpenLine());
    // C comes 20 ms after AB in the same direction, too soon for a silence, so only the event
    // between them explains its new line.
    formatter.AddBytes(Direction::Rx, reinterpret_cast<const uint8_t*>("C"), 1, At(20), 0xFF, out);
    formatter.EndLine(out);
    EXPECT_EQ(out,
              "2026-12-25 11:13:17.123 RX  41 42  AB\n"
              "2026-12-25 11:13:17.133 --  disconnected COM7\n"
              "2026-12-25 11:13:17.143 RX  43  C\n");
}

TEST(TextLogFormatterEventTest, TheClockTextFollowsEverySecondAndDay) {
    TextLogFormatter formatter(100);
    const qint64 lastOfYear =
        QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 999)).toMSecsSinceEpoch();
    std::string out;
    // The times cross a year, go back over it and cross it again, so any text kept from an earlier
    // call must be renewed in both directions. The last one is 999 + 1001 = 2000 ms after
    // 23:59:59, which is 00:00:01.000.
    for (const qint64 t : {lastOfYear, lastOfYear + 1, lastOfYear, lastOfYear + 1001}) {
        formatter.AppendTime(t, out);
        out += '\n';
    }
    EXPECT_EQ(out,
              "2026-12-31 23:59:59.999\n2027-01-01 00:00:00.000\n"
              "2026-12-31 23:59:59.999\n2027-01-01 00:00:01.000\n");
}

}  // namespace
