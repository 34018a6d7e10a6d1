/*
 * Turns the command line into a SimulatorOptions in one pass over the arguments, and builds the
 * usage text. The loop deals with the plain flags first; an option with a value is looked up in a
 * map from its name to a setter, which checks the text and writes straight into the options being
 * built. An unknown name, an absent value or a refused text ends the parse with an error that
 * quotes the argument.
 */
#include "SimulatorOptions.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <functional>
#include <map>

#include "serial/PortDirectory.h"
#include "wireless/ModuleSettings.h"

namespace {

// Base 0 lets strtol pick the base from the prefix: "0x10" gives 16, "16" gives 16 and "010" gives
// 8. On failure value keeps what it held.
bool ParseNumber(const std::string& text, long min, long max, long& value) {
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(text.c_str(), &end, 0);
    // The empty text needs its own test: strtol would give 0 for it with end already at the
    // terminator, which looks like a complete number. errno catches values too big for a long, and
    // *end catches trailing characters as in "5ms".
    if (text.empty() || errno != 0 || *end != '\0' || parsed < min || parsed > max) {
        return false;
    }
    value = parsed;
    return true;
}

}  // namespace

std::string SimulatorUsage(const std::string& name) {
    return "usage: " + name +
           " [options]\n"
           "Serves a simulated wireless UART module on a pseudo-terminal registered as a COM port\n"
           "in " +
           PortDirectory::DefaultMapDir().toStdString() +
           ".\n"
           "  --port N               COM<N> (default 200)\n"
           "  --enable-code \"XX ..\"  the 8-byte enable code (default: the settings file's)\n"
           "  --status N             answer every status with code N (0x05 or 5) instead of 0\n"
           "  --drop-answers         never answer\n"
           "  --corrupt-checksum[=N] the next N answers (default 1) carry a wrong checksum\n"
           "  --delay MS             answer MS milliseconds late\n"
           "  --split MS             send answers one byte at a time, MS milliseconds apart\n"
           "  --noise N              N noise bytes in front of every answer\n"
           "  --log                  print every command frame and its answer\n"
           "  --version              print the version and exit\n"
           "Signals: SIGUSR1 prints the registers; SIGINT, SIGTERM, SIGHUP end the simulator.\n";
}

std::optional<SimulatorOptions> ParseSimulatorOptions(const std::vector<std::string>& arguments,
                                                      std::string& error, bool& help,
                                                      bool& version) {
    SimulatorOptions options;
    help = false;
    version = false;
    const long maxMs = 60 * 1000;
    using Setter = std::function<bool(const std::string&)>;
    // Builds a setter that stores only a number within min to max. The limits and store are copied
    // into it, but the store lambdas below refer to options, so the map must not outlive that
    // local.
    auto number = [](long min, long max, auto store) {
        return Setter([=](const std::string& text) {
            long value = 0;
            if (!ParseNumber(text, min, max, value)) {
                return false;
            }
            store(value);
            return true;
        });
    };
    // Options that take a value, as "--name value" or "--name=value".
    const std::map<std::string, Setter> valued = {
        {"--port", number(PortDirectory::kFirstPort, PortDirectory::kLastPort,
                          [&](long v) { options.port = static_cast<int>(v); })},
        {"--status", number(0, 255, [&](long v) { options.statusCode = uint8_t(v); })},
        {"--delay", number(0, maxMs, [&](long v) { options.delayMs = static_cast<int>(v); })},
        {"--split", number(1, maxMs, [&](long v) { options.splitGapMs = static_cast<int>(v); })},
        {"--noise", number(1, 64, [&](long v) { options.noiseBytes = static_cast<int>(v); })},
        {"--corrupt-checksum",
         number(1, INT_MAX, [&](long v) { options.corruptChecksums = static_cast<int>(v); })},
        {"--enable-code",
         [&](const std::string& text) {
             const auto code = ModuleSettings::ParseHexPairs(QString::fromStdString(text),
                                                             ModuleSettings::kEnableCodeLength);
             if (code) {
                 options.enableCode.assign(code->begin(), code->end());
             }
             return code.has_value();
         }},
    };
    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        if (name == "--help" || name == "-h") {
            help = true;
            return options;
        }
        if (name == "--version" || name == "-v") {
            version = true;
            return options;
        }
        if (name == "--drop-answers") {
            options.dropAnswers = true;
            continue;
        }
        if (name == "--log") {
            options.logFrames = true;
            continue;
        }
        // The bare form never takes the next argument as its count: "--corrupt-checksum 3" sets 1
        // here and then fails on "3". A count has to come as "--corrupt-checksum=3", which misses
        // this test and reaches the map.
        if (name == "--corrupt-checksum") {
            options.corruptChecksums = 1;
            continue;
        }
        std::optional<std::string> value;
        if (const size_t equals = name.find('='); equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
        }
        if (name == "-p") {
            name = "--port";
        }
        const auto option = valued.find(name);
        // The next argument is taken whatever it looks like, so "--port --log" tries "--log" as
        // the port number and fails.
        if (option != valued.end() && !value && i + 1 < arguments.size()) {
            value = arguments[++i];
        }
        if (option == valued.end() || !value || !option->second(*value)) {
            // i may have moved on to the value by now: "--delay 70000" is over the limit of 60000
            // and reports '70000', while "--delay=70000" reports the whole argument.
            error = "bad argument '" + arguments[i] + "'";
            return std::nullopt;
        }
    }
    return options;
}
