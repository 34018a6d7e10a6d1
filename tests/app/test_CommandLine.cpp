// The command line: what each argument list asks for, and the refusals with their messages.

#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

struct Case {
    const char* name;
    QStringList arguments;  // after the program's name
    int quitAfterMs;        // -1: not asked
    bool help;
    bool version;
    const char* error;  // the message of a refused command line; empty when it is accepted
};

const Case kCases[] = {
    {"Nothing", {}, -1, false, false, ""},
    {"QuitAfter", {"--quit-after", "500"}, 500, false, false, ""},
    {"QuitAfterAtOnce", {"--quit-after=0"}, 0, false, false, ""},
    {"Help", {"--help"}, -1, true, false, ""},
    {"ShortHelp", {"-h"}, -1, true, false, ""},
    {"Version", {"--version"}, -1, false, true, ""},
    {"ShortVersion", {"-v"}, -1, false, true, ""},
    {"NegativeTime",
     {"--quit-after", "-1"},
     -1,
     false,
     false,
     "--quit-after wants a number of milliseconds, not '-1'."},
    {"WordForTime",
     {"--quit-after", "soon"},
     -1,
     false,
     false,
     "--quit-after wants a number of milliseconds, not 'soon'."},
    {"TimeBeyondRange",
     {"--quit-after", "99999999999"},
     -1,
     false,
     false,
     "--quit-after wants a number of milliseconds, not '99999999999'."},
    {"TimeMissing", {"--quit-after"}, -1, false, false, "Missing value after '--quit-after'."},
    {"UnknownOption", {"--port", "3"}, -1, false, false, "Unknown option 'port'."},
    {"PortName",
     {"COM3"},
     -1,
     false,
     false,
     "Unexpected argument 'COM3': the program takes no file or port names; choose the port in "
     "the window."},
};

class CommandLineTest : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineTest, ReadsWhatTheArgumentsAskFor) {
    const Case& c = GetParam();
    CommandLine commandLine;
    const QString error = QString::fromUtf8(c.error);
    EXPECT_EQ(commandLine.Read(QStringList{QStringLiteral("veltrix-terminal")} + c.arguments),
              error.isEmpty());
    EXPECT_EQ(commandLine.Error().toStdString(), error.toStdString());
    EXPECT_EQ(commandLine.QuitAfterMs(), c.quitAfterMs);
    EXPECT_EQ(commandLine.AsksForHelp(), c.help);
    EXPECT_EQ(commandLine.AsksForVersion(), c.version);
}

INSTANTIATE_TEST_SUITE_P(Arguments, CommandLineTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLineHelpTest, NamesEveryOption) {
    CommandLine commandLine;
    const QString help = commandLine.HelpText();
    for (const char* option : {"--help", "--version", "--quit-after <ms>"}) {
        EXPECT_TRUE(help.contains(QLatin1String(option))) << option << "\n" << help.toStdString();
    }
}

TEST(CommandLineReadTest, AGoodCommandLineAfterABadOneLeavesNoTrace) {
    CommandLine commandLine;
    ASSERT_FALSE(commandLine.Read({"veltrix-terminal", "--quit-after", "10", "extra"}));
    ASSERT_TRUE(commandLine.Read({"veltrix-terminal"}));
    EXPECT_TRUE(commandLine.Error().isEmpty());
    EXPECT_EQ(commandLine.QuitAfterMs(), -1);
}

}  // namespace
