#pragma once
// The COM-PORT-OPTION of RFC 2217 as this client uses it: the four line settings, each sent as a
// subnegotiation [command, value] and answered by the server with [command + 100, value in force].
// Line control (SET-CONTROL, the modem state) is Rfc2217LineControl's, asked for by the Line menu
// once the port is open: servers leave it unanswered on devices without modem lines, which must
// not fail a connection.

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "PortSettings.h"

namespace com_port_option {

constexpr uint8_t kSetBaudRate = 1;
constexpr uint8_t kSetDataSize = 2;
constexpr uint8_t kSetParity = 3;
constexpr uint8_t kSetStopSize = 4;
// The server's answer to a command carries the command plus this.
constexpr uint8_t kServerOffset = 100;

// One setting to send and await.
struct Request {
    uint8_t command;
    std::vector<uint8_t> value;  // big-endian for the rate, one byte for the others
};

// SET-BAUDRATE, SET-DATASIZE, SET-PARITY and SET-STOPSIZE for settings, in that order.
std::vector<Request> SettingRequests(const PortSettings& settings);

// The command a server message answers, or nothing for a notification (line state, modem
// state, flow control) or anything else that answers no setting.
std::optional<uint8_t> AnsweredCommand(const std::vector<uint8_t>& message);

// "SET-PARITY": the command's name, as the RFC writes it, for reasons shown to the user.
QString CommandName(uint8_t command);
// "115200 bps", "7", "Even", "1.5": a value of a command in the words of the settings dialog;
// "(n bytes)" when it has not the command's length.
QString ValueText(uint8_t command, const std::vector<uint8_t>& value);

}  // namespace com_port_option
