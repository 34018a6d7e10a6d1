// The plot's line parser: every line format a device prints, line ends, numbers it must not draw,
// lines split across reads, an endless line and binary noise. The samples' rings and the
// decimation are in test_SampleRing.cpp and test_PlotDecimation.cpp, the window in
// test_PlotWindow.cpp.

#include <gtest/gtest.h>

#include <clocale>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "plot/PlotLineParser.h"

namespace {

// A line as "name=value name=value", in the parser's order; how a test spells what it expects.
using Lines = std::vector<std::string>;

struct Parsed {
    Lines lines;
    std::uint64_t skipped = 0;
};

Parsed Parse(PlotLineParser& parser, const std::vector<std::string>& reads) {
    Parsed run;
    for (const std::string& read : reads) {
        parser.Feed(read.data(), read.size(), [&](std::span<const PlotLineParser::Value> values) {
            std::string line;
            for (const PlotLineParser::Value& value : values) {
                char number[64];
                std::snprintf(number, sizeof number, "%.17g", value.value);
                line += (line.empty() ? "" : " ") + parser.Names()[value.series] + "=" + number;
            }
            run.lines.push_back(line);
        });
    }
    run.skipped = parser.SkippedLines();
    return run;
}

Parsed Parse(const std::vector<std::string>& reads) {
    PlotLineParser parser;
    return Parse(parser, reads);
}

}  // namespace

TEST(PlotLineParserTest, FormatsSeparatorsAndNumbers) {
    struct Case {
        const char* name;
        std::vector<std::string> reads;
        Lines lines;
        std::uint64_t skipped;
    };
    const Case cases[] = {
        {"commas", {"23.5,1013.2,48\n"}, {"1=23.5 2=1013.2 3=48"}, 0},
        {"semicolons", {"1;2;3\n"}, {"1=1 2=2 3=3"}, 0},
        {"tabs and blanks", {"1\t2  3 \t 4\n"}, {"1=1 2=2 3=3 4=4"}, 0},
        {"mixed separators", {"1, 2;\t3 ,;4\n"}, {"1=1 2=2 3=3 4=4"}, 0},
        {"pairs with colon", {"rssi:-67 snr:9.5\n"}, {"rssi=-67 snr=9.5"}, 0},
        {"pairs with equals", {"a=1,b=2;c=3\n"}, {"a=1 b=2 c=3"}, 0},
        {"blank after the colon", {"rssi: -67, snr: 9.5\n"}, {"rssi=-67 snr=9.5"}, 0},
        {"signs and exponents",
         {"+1.5e3 -2E-2 .5 5. +.25 1e+2\n"},
         {"1=1500 2=-0.02 3=0.5 4=5 5=0.25 6=100"},
         0},
        {"a decimal comma is two numbers", {"23,5\n"}, {"1=23 2=5"}, 0},
        {"nan and inf keep their place", {"1,nan,3,inf,-inf,NaN,6\n"}, {"1=1 3=3 7=6"}, 0},
        {"beyond a double's range", {"1e999,2,-1e999,4\n"}, {"2=2 4=4"}, 0},
        {"only numbers that are not drawn", {"nan,inf\n"}, {}, 1},
        {"words are skipped, numbers kept", {"T 23.5 H 40\n"}, {"1=23.5 2=40"}, 0},
        {"a line without a number is counted", {"hello world\n", "OK\n"}, {}, 2},
        {"units and hex are no numbers", {"23.5C 0x1F\n"}, {}, 1},
        {"a pair whose value is no number", {"mode:auto level:3\n"}, {"level=3"}, 0},
        {"empty lines are not counted", {"\n\n \t\n1\n"}, {"1=1"}, 0},
        {"LF", {"1\n2\n"}, {"1=1", "1=2"}, 0},
        {"CR", {"1\r2\r"}, {"1=1", "1=2"}, 0},
        {"CR LF", {"1\r\n2\r\n"}, {"1=1", "1=2"}, 0},
        {"CR LF split between reads", {"1\r", "\n2\r", "\n"}, {"1=1", "1=2"}, 0},
        {"a line split across reads", {"12", ".5,3", "4\n"}, {"1=12.5 2=34"}, 0},
        {"a line split in a name", {"rs", "si:-6", "7\n"}, {"rssi=-67"}, 0},
        {"no line end yet", {"1,2,3"}, {}, 0},
        {"a later name adds a series", {"a:1\n", "a:2 b:3\n"}, {"a=1", "a=2 b=3"}, 0},
        {"bare and named in one line", {"5 x:6 7\n"}, {"1=5 x=6 2=7"}, 0},
        {"a plus before a minus", {"+-5\n"}, {}, 1},
    };
    for (const Case& c : cases) {
        const Parsed run = Parse(c.reads);
        EXPECT_EQ(run.lines, c.lines) << c.name;
        EXPECT_EQ(run.skipped, c.skipped) << c.name;
    }
}

TEST(PlotLineParserTest, DecimalPointWhateverTheLocale) {
    // A locale with a decimal comma must not change what a line reads as. (The machine may not
    // have it generated; then the C locale stays and the case still holds.)
    const std::string before = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    const Parsed run = Parse({"1.5;2,5\n"});
    std::setlocale(LC_ALL, before.c_str());
    EXPECT_EQ(run.lines, Lines({"1=1.5 2=2 3=5"}));
}

TEST(PlotLineParserTest, EndlessLineIsBoundedSkippedAndCounted) {
    PlotLineParser parser;
    // 1 MiB of digits without a line end, in reads of 4096 as the port hands them, then a line.
    const std::string read(4096, '7');
    for (int i = 0; i < 256; ++i) {
        parser.Feed(read.data(), read.size(),
                    [](auto) { FAIL() << "an endless line gave values"; });
    }
    Parsed run = Parse(parser, {"\n1,2\n"});
    EXPECT_EQ(run.lines, Lines({"1=1 2=2"}));
    EXPECT_EQ(run.skipped, 1u);
    // Also when the overlong line comes in one read.
    const std::string whole = std::string(PlotLineParser::kMaxLineLength + 1, '1') + "\n3\n";
    run = Parse(parser, {whole});
    EXPECT_EQ(run.lines, Lines({"1=3"}));
    EXPECT_EQ(run.skipped, 2u);
    // A line of just the limit is still a line.
    const std::string longest = "1" + std::string(PlotLineParser::kMaxLineLength - 1, ' ') + "\n";
    run = Parse(parser, {longest});
    EXPECT_EQ(run.lines.back(), "1=1");
}

TEST(PlotLineParserTest, AtMostSixteenSeries) {
    std::string line;
    for (int i = 1; i <= 20; ++i) {
        line += "s" + std::to_string(i) + ":" + std::to_string(i) + " ";
    }
    PlotLineParser parser;
    const Parsed run = Parse(parser, {line + "\n", "s20:1 s16:2\n"});
    ASSERT_EQ(run.lines.size(), 2u);
    EXPECT_EQ(parser.Names().size(), 16u);
    EXPECT_EQ(parser.Names().back(), "s16");
    EXPECT_EQ(parser.DroppedValues(), 5u);
    EXPECT_EQ(run.lines[1], "s16=2");

    // By place too: the 17th number of a line and later ones have no series.
    PlotLineParser bare;
    std::string numbers;
    for (int i = 1; i <= 20; ++i) {
        numbers += std::to_string(i) + ",";
    }
    const Parsed twice = Parse(bare, {numbers + "\n", numbers + "\n"});
    ASSERT_EQ(twice.lines.size(), 2u);
    EXPECT_EQ(twice.lines[0], twice.lines[1]);
    EXPECT_EQ(bare.Names().size(), 16u);
    EXPECT_EQ(bare.Names().back(), "16");
    EXPECT_EQ(bare.DroppedValues(), 8u);
}

TEST(PlotLineParserTest, BinaryNoiseNeverGivesANonFiniteValueOrTooManySeries) {
    std::mt19937 random(36);
    std::uniform_int_distribution<int> byte(0, 255);
    PlotLineParser parser;
    std::size_t values = 0;
    for (int read = 0; read < 2000; ++read) {
        std::string noise(1 + random() % 512, '\0');
        for (char& c : noise) {
            c = static_cast<char>(byte(random));
        }
        parser.Feed(noise.data(), noise.size(), [&](std::span<const PlotLineParser::Value> line) {
            for (const PlotLineParser::Value& value : line) {
                ASSERT_TRUE(std::isfinite(value.value));
                ASSERT_LT(value.series, static_cast<int>(parser.Names().size()));
                ++values;
            }
        });
    }
    EXPECT_LE(parser.Names().size(), static_cast<std::size_t>(PlotLineParser::kMaxSeries));
    EXPECT_GT(parser.SkippedLines(), 0u);
    // Noise over, the next line reads as it should.
    const Parsed run = Parse(parser, {"\n4.25\n"});
    EXPECT_EQ(run.lines.back().substr(run.lines.back().find('=')), "=4.25");
    (void)values;
}
