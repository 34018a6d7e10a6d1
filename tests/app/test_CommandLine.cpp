// The command line: what each argument list asks for, and the refusals with their messages. The
// whole line is read before any display is there, so Qt's own options are accepted here too.

#include <gtest/gtest.h>

#include <optional>

#include "app/CommandLine.h"

namespace {

// One command line and all that CommandLine must report after reading it.
struct Case {
    const char* name;
    QStringList arguments;  // after the program's name
    int quitAfterMs;        // -1: not asked
    bool help;
    bool helpAll;
    bool version;
    const char* error;  // the message of a refused command line; empty when it is accepted
};

// A refused line expects the defaults besides its message: -1 and no flag set. Zero is a valid
// time and differs from -1, which means not asked. 99999999999 is made of digits only but exceeds
// a 32-bit int (2147483647), so it gets the same message as a word. The Qt row mixes one dash and
// two, values after a space and after '=', and checks that the program's own option behind them is
// still read.
const Case kCases[] = {
    {"Nothing", {}, -1, false, false, false, ""},
    {"QuitAfter", {"--quit-after", "500"}, 500, false, false, false, ""},
    {"QuitAfterAtOnce", {"--quit-after=0"}, 0, false, false, false, ""},
    {"Help", {"--help"}, -1, true, false, false, ""},
    {"ShortHelp", {"-h"}, -1, true, false, false, ""},
    {"HelpAll", {"--help-all"}, -1, false, true, false, ""},
    {"Version", {"--version"}, -1, false, false, true, ""},
    {"ShortVersion", {"-v"}, -1, false, false, true, ""},
    // Qt's own options, as Qt takes them: after one dash or two, the value next or after '='.
    {"QtOptions",
     {"-platform", "offscreen", "-style=fusion", "--reverse", "-display", ":1", "-qwindowgeometry",
      "600x700+0+0", "--quit-after", "5"},
     5,
     false,
     false,
     false,
     ""},
    {"QtOptionWithoutItsValue",
     {"-platform"},
     -1,
     false,
     false,
     false,
     "Missing value after '-platform'."},
    {"UnknownSingleDashOption", {"-bogus"}, -1, false, false, false, "Unknown option 'bogus'."},
    {"NegativeTime",
     {"--quit-after", "-1"},
     -1,
     false,
     false,
     false,
     "--quit-after takes a number of milliseconds, not '-1'."},
    {"WordForTime",
     {"--quit-after", "soon"},
     -1,
     false,
     false,
     false,
     "--quit-after takes a number of milliseconds, not 'soon'."},
    {"TimeBeyondRange",
     {"--quit-after", "99999999999"},
     -1,
     false,
     false,
     false,
     "--quit-after takes a number of milliseconds, not '99999999999'."},
    {"TimeMissing",
     {"--quit-after"},
     -1,
     false,
     false,
     false,
     "Missing value after '--quit-after'."},
    {"UnknownOption", {"--port", "3"}, -1, false, false, false, "Unknown option 'port'."},
    {"PortName",
     {"COM3"},
     -1,
     false,
     false,
     false,
     "Unexpected argument 'COM3': the program takes no file or port names; choose the port in "
     "the window."},
};

class CommandLineTest : public ::testing::TestWithParam<Case> {};

// Runs once for each row of kCases, with a fresh CommandLine each time.
TEST_P(CommandLineTest, ReadsWhatTheArgumentsAskFor) {
    const Case& c = GetParam();
    CommandLine commandLine;
    const QString error = QString::fromUtf8(c.error);
    // The program's name goes first, as in argv. Read must succeed exactly when the row has no
    // message.
    EXPECT_EQ(commandLine.Read(QStringList{QStringLiteral("veltrix-terminal")} + c.arguments),
              error.isEmpty());
    // Compared as std::string, so that a failure prints readable text.
    EXPECT_EQ(commandLine.Error().toStdString(), error.toStdString());
    EXPECT_EQ(commandLine.QuitAfterMs(), c.quitAfterMs);
    EXPECT_EQ(commandLine.AsksForHelp(), c.help);
    EXPECT_EQ(commandLine.AsksForHelpAll(), c.helpAll);
    EXPECT_EQ(commandLine.AsksForVersion(), c.version);
}

// The row's name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Arguments, CommandLineTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The help text is available without a Read before it.
TEST(CommandLineHelpTest, NamesEveryOption) {
    CommandLine commandLine;
    const QString help = commandLine.HelpText();
    for (const char* option : {"--help", "--version", "--quit-after <ms>"}) {
        EXPECT_TRUE(help.contains(QLatin1String(option))) << option << "\n" << help.toStdString();
    }
}

TEST(CommandLineHelpTest, HelpAllAddsQtsOptionsToOurs) {
    CommandLine commandLine;
    const QString help = commandLine.HelpText();
    const QString all = commandLine.HelpAllText();
    // Both texts must begin alike up to the list of options. Were the heading missing, indexOf
    // would give -1 and left(-1) the entire help, so the check would become stricter, not empty.
    EXPECT_TRUE(all.startsWith(help.left(help.indexOf(QLatin1String("Options:")))));
    for (const char* option :
         {"--help-all", "--version", "--quit-after <ms>", "--platform <platformName[:options]>",
          "--display <display>", "--style <style>", "--reverse"}) {
        EXPECT_TRUE(all.contains(QLatin1String(option))) << option << "\n" << all.toStdString();
    }
    // The short help must leave these out; otherwise the two texts would not differ in what they
    // are for.
    for (const char* qtOption : {"--platform", "--display", "--style"}) {
        EXPECT_FALSE(help.contains(QLatin1String(qtOption))) << qtOption;
    }
}

// The refused line has a valid time before its stray argument, so both an error and the 10 could
// be left over. The second Read on the same object must bring back an empty error and -1.
TEST(CommandLineReadTest, AGoodCommandLineAfterABadOneLeavesNoTrace) {
    CommandLine commandLine;
    ASSERT_FALSE(commandLine.Read({"veltrix-terminal", "--quit-after", "10", "extra"}));
    ASSERT_TRUE(commandLine.Read({"veltrix-terminal"}));
    EXPECT_TRUE(commandLine.Error().isEmpty());
    EXPECT_EQ(commandLine.QuitAfterMs(), -1);
}

// Without a display the window has nowhere to go; a platform or display named anywhere is Qt's
// to use.
TEST(CommandLineDisplayTest, FindsNoDisplayOnlyWhenNothingNamesOne) {
    // Hides the outer Case inside this test. The three environment values follow the order of the
    // variables array below.
    struct Case {
        QStringList arguments;
        const char* qpaPlatform;  // the environment's; nullptr: not set
        const char* display;
        const char* waylandDisplay;
        bool noDisplay;
        const char* named;  // what the line for a display that cannot be opened names
    };
    // Rows that name more than one place show which wins: -platform and -display go before
    // DISPLAY, and QT_QPA_PLATFORM goes before DISPLAY too. The form with two dashes and '=' is
    // reported in the same way as the one with a dash and a space.
    const Case cases[] = {
        {{"--quit-after", "5"}, nullptr, nullptr, nullptr, true, ""},
        {{}, "", "", "", true, ""},  // set but empty is not set
        {{}, "offscreen", nullptr, nullptr, false, "QT_QPA_PLATFORM=offscreen"},
        {{}, nullptr, ":0", nullptr, false, "DISPLAY=:0"},
        {{}, nullptr, nullptr, "wayland-0", false, "WAYLAND_DISPLAY=wayland-0"},
        {{"-platform", "offscreen"}, nullptr, ":0", nullptr, false, "-platform offscreen"},
        {{"--platform=xcb"}, nullptr, nullptr, nullptr, false, "-platform xcb"},
        {{"-display", ":1"}, nullptr, ":0", nullptr, false, "-display :1"},
        {{}, "xcb", ":5", nullptr, false, "QT_QPA_PLATFORM=xcb"},
    };
    const char* const variables[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};
    // The environment belongs to the whole process, so the values found are kept for the end. The
    // optional tells a variable that was not set from one set to nothing.
    QList<std::optional<QByteArray>> saved;
    for (const char* variable : variables) {
        saved << (qEnvironmentVariableIsSet(variable) ? std::optional(qgetenv(variable))
                                                      : std::nullopt);
    }
    for (const Case& c : cases) {
        const char* const values[] = {c.qpaPlatform, c.display, c.waylandDisplay};
        for (int i = 0; i < 3; ++i) {
            // nullptr removes the variable, while "" sets it to nothing; the second row needs that
            // difference.
            if (values[i]) {
                qputenv(variables[i], values[i]);
            } else {
                qunsetenv(variables[i]);
            }
        }
        // Made after the environment is set, so it cannot have picked up the previous row's
        // values.
        CommandLine commandLine;
        ASSERT_TRUE(commandLine.Read(QStringList{"veltrix-terminal"} + c.arguments));
        EXPECT_EQ(commandLine.FindsNoDisplay(), c.noDisplay)
            << c.arguments.join(' ').toStdString() << " / " << (c.qpaPlatform ? c.qpaPlatform : "-")
            << " / " << (c.display ? c.display : "-") << " / "
            << (c.waylandDisplay ? c.waylandDisplay : "-");
        if (!c.noDisplay) {
            // Only the part before the first "; " is compared, for example "veltrix-terminal: the
            // display cannot be opened (DISPLAY=:0)". What follows is left open here.
            EXPECT_EQ(
                commandLine.CannotOpenDisplayText("veltrix-terminal")
                    .section(QLatin1String("; "), 0, 0)
                    .toStdString(),
                std::string("veltrix-terminal: the display cannot be opened (") + c.named + ")");
        }
    }
    // Puts back each variable as it was, removing those that were not set, so that later tests in
    // this process see the environment they started with.
    for (int i = 0; i < 3; ++i) {
        if (saved[i]) {
            qputenv(variables[i], *saved[i]);
        } else {
            qunsetenv(variables[i]);
        }
    }
}

}  // namespace
