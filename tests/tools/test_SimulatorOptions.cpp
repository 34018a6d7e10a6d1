// The simulator's command line.

#include <gtest/gtest.h>

#include "SimulatorOptions.h"

// Values may follow as the next argument or after an equals sign, and numbers may be hexadecimal;
// the one long command line mixes these forms.
TEST(SimulatorOptions, Accepted) {
    std::string error;
    bool help = false;
    bool version = false;
    const auto options = ParseSimulatorOptions(
        {"--port", "201", "--status=0x05", "--drop-answers", "--corrupt-checksum", "--delay", "250",
         "--split=5", "--noise", "4", "--log", "--enable-code", "01 02 03 04 05 06 07 08"},
        error, help, version);
    ASSERT_TRUE(options.has_value()) << error;
    EXPECT_EQ(options->port, 201);
    EXPECT_EQ(options->statusCode, 0x05);
    EXPECT_TRUE(options->dropAnswers);
    // Without a value the count is 1, and the --delay that follows is read as an option of its
    // own. A count has to be joined with =, as in the =3 case below.
    EXPECT_EQ(options->corruptChecksums, 1);
    EXPECT_EQ(options->delayMs, 250);
    EXPECT_EQ(options->splitGapMs, 5);
    EXPECT_EQ(options->noiseBytes, 4);
    EXPECT_TRUE(options->logFrames);
    EXPECT_EQ(options->enableCode, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));

    const auto defaults = ParseSimulatorOptions({}, error, help, version);
    ASSERT_TRUE(defaults.has_value());
    EXPECT_EQ(defaults->port, 200);
    // No status given is kept apart from a status of 0, so the field is empty rather than zero.
    EXPECT_FALSE(defaults->statusCode.has_value());
    EXPECT_TRUE(defaults->enableCode.empty());
    EXPECT_EQ(
        ParseSimulatorOptions({"--corrupt-checksum=3"}, error, help, version)->corruptChecksums, 3);
    EXPECT_EQ(ParseSimulatorOptions({"-p", "9"}, error, help, version)->port, 9);
}

TEST(SimulatorOptions, Refused) {
    // Beside values out of range there are a flag given a value (--log=1), a number in exponent
    // form (1e3), a code of two bytes instead of eight, and one whose last digit is not
    // hexadecimal.
    const std::vector<std::vector<std::string>> refused = {
        {"--port", "0"},
        {"--port", "256"},
        {"--port", "x"},
        {"--port"},
        {"--bogus"},
        {"--status", "256"},
        {"--status", "-1"},
        {"--delay", "1e3"},
        {"--split", "0"},
        {"--noise", "0"},
        {"--log=1"},
        {"--enable-code", "01 02"},
        {"--corrupt-checksum=0"},
        {"--enable-code", "01 02 03 04 05 06 07 0G"},
    };
    for (const auto& arguments : refused) {
        // Fresh in each round, so a text left by the case before cannot pass for this one's error.
        std::string error;
        bool help = false;
        bool version = false;
        EXPECT_FALSE(ParseSimulatorOptions(arguments, error, help, version).has_value())
            << arguments.front() << (arguments.size() > 1 ? " " + arguments[1] : "");
        EXPECT_FALSE(error.empty());
    }
}

TEST(SimulatorOptions, HelpAndVersionEndTheReading) {
    struct Case {
        std::vector<std::string> arguments;
        bool help;
        bool version;
    };
    // What comes after the first of them is not read, a bad argument neither.
    const Case cases[] = {
        {{"--port", "7", "--help"}, true, false},
        {{"-h", "--bogus"}, true, false},
        {{"--version"}, false, true},
        {{"--port=7", "-v", "--bogus"}, false, true},
        {{"--version", "--help"}, false, true},
        {{"--port", "7"}, false, false},
    };
    for (const Case& c : cases) {
        std::string error;
        // Both start as the opposite of what is expected, so the parser must set each of them, to
        // false as well: the plain --port 7 case has to clear both.
        bool help = !c.help;
        bool version = !c.version;
        // Help and version count as success, so a caller must look at the two flags before it acts
        // on the options.
        EXPECT_TRUE(ParseSimulatorOptions(c.arguments, error, help, version).has_value())
            << c.arguments.back() << ": " << error;
        EXPECT_EQ(help, c.help) << c.arguments.back();
        EXPECT_EQ(version, c.version) << c.arguments.back();
    }
}
