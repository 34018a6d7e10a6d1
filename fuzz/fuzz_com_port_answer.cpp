// The reading of a server's COM-PORT-OPTION messages (RFC 2217) against any payload.
//
// Input: the message, as a subnegotiation's payload without the option byte. Checked against
// the RFC's layout: a message answers a setting exactly when its first byte is one of
// SET-BAUDRATE ... SET-STOPSIZE plus 100, and then answers that one; the words for its value
// are "(n bytes)" for a value of the wrong length, the rate in bps for SET-BAUDRATE (its four
// bytes big-endian), the RFC's names for the parity and stop-bit codes and the number for the
// others; each request made from settings is taken as answered by its own echo, whose words say
// those settings.

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Oracle.h"
#include "serial/ComPortOption.h"

using fuzzing::Check;

namespace {

namespace cpo = com_port_option;

QString ExpectedWords(uint8_t command, const std::vector<uint8_t>& value) {
    const size_t length = command == cpo::kSetBaudRate ? 4 : 1;
    if (value.size() != length) {
        return QStringLiteral("(%1 bytes)").arg(value.size());
    }
    static const char* const kParity[] = {"None", "Odd", "Even", "Mark", "Space"};
    static const char* const kStop[] = {"1", "2", "1.5"};
    switch (command) {
        case cpo::kSetBaudRate: {
            uint32_t rate = 0;
            for (const uint8_t byte : value) {
                rate = rate << 8 | byte;
            }
            return QString::number(rate) + QStringLiteral(" bps");
        }
        case cpo::kSetParity:
            return value[0] >= 1 && value[0] <= 5 ? QString::fromLatin1(kParity[value[0] - 1])
                                                  : QString::number(value[0]);
        case cpo::kSetStopSize:
            return value[0] >= 1 && value[0] <= 3 ? QString::fromLatin1(kStop[value[0] - 1])
                                                  : QString::number(value[0]);
        default:
            return QString::number(value[0]);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
    const std::vector<uint8_t> message(input, input + size);
    const std::optional<uint8_t> command = cpo::AnsweredCommand(message);
    const bool answers = size > 0 && message[0] >= cpo::kServerOffset + cpo::kSetBaudRate &&
                         message[0] <= cpo::kServerOffset + cpo::kSetStopSize;
    Check(command.has_value() == answers, "a message taken for an answer, or an answer missed");
    if (!answers) {
        return 0;
    }
    Check(*command == message[0] - cpo::kServerOffset, "the answer of another command");
    const std::vector<uint8_t> value(message.begin() + 1, message.end());
    Check(cpo::ValueText(*command, value) == ExpectedWords(*command, value),
          "the words for the value are not the RFC's");
    Check(cpo::CommandName(*command).startsWith(QStringLiteral("SET-")), "a nameless command");

    // The request for the settings this value stands for, echoed as a server does.
    if (value.size() >= 4) {
        const PortSettings settings{1, static_cast<uint8_t>(5 + value[0] % 4),
                                    static_cast<uint8_t>(value[1] % 5),
                                    static_cast<uint8_t>(value[2] % 3),
                                    static_cast<uint32_t>(value[3]) << 16 |
                                        static_cast<uint32_t>(value[0]) << 8 | value[1]};
        static const char* const kParity[] = {"None", "Odd", "Even", "Mark", "Space"};
        static const char* const kStop[] = {"1", "1.5", "2"};  // the dialog's order
        const QString words[] = {QStringLiteral("%1 bps").arg(settings.baudRate),
                                 QString::number(settings.byteSize),
                                 QString::fromLatin1(kParity[settings.parity]),
                                 QString::fromLatin1(kStop[settings.stopBits])};
        int i = 0;
        for (const cpo::Request& request : cpo::SettingRequests(settings)) {
            std::vector<uint8_t> echo{static_cast<uint8_t>(request.command + cpo::kServerOffset)};
            echo.insert(echo.end(), request.value.begin(), request.value.end());
            Check(cpo::AnsweredCommand(echo) == request.command, "an echo not taken as its answer");
            Check(cpo::ValueText(request.command, request.value) == words[i++],
                  "a request's value does not say the settings it was made from");
        }
        Check(i == 4, "not four requests");
    }
    return 0;
}
