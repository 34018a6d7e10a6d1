/*
 * Translates port settings into subnegotiation requests, and the server's answers back into a
 * command and a text to show. SettingRequests builds the outgoing values from the code tables;
 * AnsweredCommand takes the offset off an incoming message; CommandName and ValueText then put
 * command and value into words. The functions keep no state, so the caller has to match answers to
 * requests.
 */
#include "ComPortOption.h"

namespace com_port_option {

namespace {

// RFC 2217's codes in the order of the dialog's lists: parity none, odd, even, mark, space; stop
// bits 1, 1.5, 2.
constexpr uint8_t kParityCode[] = {1, 2, 3, 4, 5};
// Indexed by the position in the list, not by the number of bits: index 1 (1.5 stop bits) gives
// code 3 and index 2 (2 stop bits) gives code 2.
constexpr uint8_t kStopSizeCode[] = {1, 3, 2};

}  // namespace

// parity and stopBits index the tables unchecked, so they must be within 0 ... 4 and 0 ... 2,
// which IsValidLineSetting ensures. The rate goes out high byte first: 115200 is 0x0001C200 and
// becomes 00 01 C2 00.
std::vector<Request> SettingRequests(const PortSettings& settings) {
    const uint32_t baud = settings.baudRate;
    return {
        {kSetBaudRate,
         {static_cast<uint8_t>(baud >> 24), static_cast<uint8_t>(baud >> 16),
          static_cast<uint8_t>(baud >> 8), static_cast<uint8_t>(baud)}},
        {kSetDataSize, {settings.byteSize}},
        {kSetParity, {kParityCode[settings.parity]}},
        {kSetStopSize, {kStopSizeCode[settings.stopBits]}},
    };
}

std::optional<uint8_t> AnsweredCommand(const std::vector<uint8_t>& message) {
    if (message.empty()) {
        return std::nullopt;
    }
    // Kept as an int so that a first byte below 100 turns negative and fails the range check
    // instead of wrapping round. 103 gives 3 (parity); 107 gives 7, which is no setting.
    const int command = message[0] - kServerOffset;
    if (command < kSetBaudRate || command > kSetStopSize) {
        return std::nullopt;
    }
    return static_cast<uint8_t>(command);
}

QString CommandName(uint8_t command) {
    switch (command) {
        case kSetBaudRate:
            return QStringLiteral("SET-BAUDRATE");
        case kSetDataSize:
            return QStringLiteral("SET-DATASIZE");
        case kSetParity:
            return QStringLiteral("SET-PARITY");
        case kSetStopSize:
            return QStringLiteral("SET-STOPSIZE");
        default:
            return QStringLiteral("COM-PORT-OPTION %1").arg(command);
    }
}

QString ValueText(uint8_t command, const std::vector<uint8_t>& value) {
    // The length is checked before any byte is read, so the code below may index value[0], and for
    // the rate value[0] to value[3].
    const size_t expected = command == kSetBaudRate ? 4 : 1;
    if (value.size() != expected) {
        return QStringLiteral("(%1 bytes)").arg(value.size());
    }
    switch (command) {
        case kSetBaudRate:
            // Each byte is widened before the shift, since a byte of 0x80 or more shifted by 24
            // would overflow a signed int.
            return QStringLiteral("%1 bps").arg((uint32_t{value[0]} << 24) |
                                                (uint32_t{value[1]} << 16) |
                                                (uint32_t{value[2]} << 8) | value[3]);
        case kSetParity: {
            static const char* const kNames[] = {"None", "Odd", "Even", "Mark", "Space"};
            return value[0] >= 1 && value[0] <= 5 ? QString::fromLatin1(kNames[value[0] - 1])
                                                  : QString::number(value[0]);
        }
        case kSetStopSize: {
            // In the order of the wire codes, where 2 comes before 1.5, unlike the dialog's list.
            static const char* const kNames[] = {"1", "2", "1.5"};
            return value[0] >= 1 && value[0] <= 3 ? QString::fromLatin1(kNames[value[0] - 1])
                                                  : QString::number(value[0]);
        }
        default:
            return QString::number(value[0]);
    }
}

}  // namespace com_port_option
