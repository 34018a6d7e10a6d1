#include "RegisterMap.h"

#include "ModuleProtocol.h"
#include "controls/HexText.h"
#include "res/resource.h"

const char* const kModeOptionBitLabels[kModeOptionBits] = {
    "MODE : RX-Opcode",
    "MODE : RX-Net ID",
    "MODE : RX-Dev Addr",
    "MODE : RX-SUM",
    "MODE : TX-Opcode",
    "MODE : TX-SUM",
    "MODE : reserved",
    "MODE : Status Return",
    "OPTION : Read/Write Disable",
    "OPTION : PowerDown Enable",
    "OPTION : reserved",
    "OPTION : reserved",
    "OPTION : reserved",
    "OPTION : reserved",
    "OPTION : reserved",
    "OPTION : OPTION Freezing",
};

namespace {

using L = ValueLayout;

const std::vector<RegisterRow> kRows = {
    {REG_CHANNEL,
     L::OneByte,
     {"Channel"},
     {IDC_CHANNEL_EDIT},
     1,
     {"19"},
     IDC_CHANNEL_WRITE,
     IDC_CHANNEL_READ,
     {IDC_CHANNEL_SHOW}},
    {REG_TX_POWER,
     L::OneByte,
     {"Transmit Power"},
     {IDC_TX_POWER_EDIT},
     1,
     {"01"},
     IDC_TX_POWER_WRITE,
     IDC_TX_POWER_READ,
     {IDC_TX_POWER_SHOW}},
    {REG_NETWORK_ID,
     L::Word,
     {"Netwokr ID"},
     {IDC_NETWORK_ID_EDIT},
     2,
     {"1234"},
     IDC_NETWORK_ID_WRITE,
     IDC_NETWORK_ID_READ,
     {IDC_NETWORK_ID_SHOW}},
    {REG_DEST_ADDR,
     L::Word,
     {"Destination Address"},
     {IDC_DEST_ADDR_EDIT},
     2,
     {"4567"},
     IDC_DEST_ADDR_WRITE,
     IDC_DEST_ADDR_READ,
     {IDC_DEST_ADDR_SHOW}},
    {REG_DEVICE_ADDR,
     L::Word,
     {"Device Address"},
     {IDC_DEVICE_ADDR_EDIT},
     2,
     {"789A"},
     IDC_DEVICE_ADDR_WRITE,
     IDC_DEVICE_ADDR_READ,
     {IDC_DEVICE_ADDR_SHOW}},
    {REG_DSN_ACKREQ,
     L::TwoSettings,
     {"DSN-Filter", "AckReq"},
     {IDC_DSN_FILTER_EDIT, IDC_ACKREQ_EDIT},
     1,
     {"00", "01"},
     IDC_DSN_ACKREQ_WRITE,
     IDC_DSN_ACKREQ_READ,
     {IDC_DSN_FILTER_SHOW, IDC_ACKREQ_SHOW}},
    {REG_MAX_PAYLOAD,
     L::OneByte,
     {"Max Payload Length"},
     {IDC_MAX_PAYLOAD_EDIT},
     1,
     {"74"},
     IDC_MAX_PAYLOAD_WRITE,
     IDC_MAX_PAYLOAD_READ,
     {IDC_MAX_PAYLOAD_SHOW}},
    {REG_RETRY,
     L::TwoSettings,
     {"ChannelAccess Retry", "NoAck Retry"},
     {IDC_CHANNEL_ACCESS_RETRY_EDIT, IDC_NOACK_RETRY_EDIT},
     1,
     {"02", "03"},
     IDC_RETRY_WRITE,
     IDC_RETRY_READ,
     {IDC_CHANNEL_ACCESS_RETRY_SHOW, IDC_NOACK_RETRY_SHOW}},
    {REG_TX_NUMBER,
     L::OneByte,
     {"Transmit Number"},
     {IDC_TX_NUMBER_EDIT},
     1,
     {"03"},
     IDC_TX_NUMBER_WRITE,
     IDC_TX_NUMBER_READ,
     {IDC_TX_NUMBER_SHOW}},
    {REG_INTER_PKT_DURATION,
     L::Word,
     {"Inter-Pkt Duration(ms)"},
     {IDC_INTER_PKT_DURATION_EDIT},
     2,
     {"0014"},
     IDC_INTER_PKT_DURATION_WRITE,
     IDC_INTER_PKT_DURATION_READ,
     {IDC_INTER_PKT_DURATION_SHOW}},
    {REG_WAKEUP_PERIOD,
     L::Word,
     {nullptr},
     {IDC_WAKEUP_PERIOD_EDIT},
     2,
     {"1234"},
     IDC_WAKEUP_PERIOD_WRITE,
     IDC_WAKEUP_PERIOD_READ,
     {IDC_WAKEUP_PERIOD_SHOW}},
    {REG_ACTIVE_TIME,
     L::Word,
     {"Active Time(ms)"},
     {IDC_ACTIVE_TIME_EDIT},
     2,
     {"1234"},
     IDC_ACTIVE_TIME_WRITE,
     IDC_ACTIVE_TIME_READ,
     {IDC_ACTIVE_TIME_SHOW}},
    {REG_SECURITY_SUITE,
     L::OneByte,
     {"Security Suite"},
     {IDC_SECURITY_SUITE_EDIT},
     1,
     {"07"},
     IDC_SECURITY_SUITE_WRITE,
     IDC_SECURITY_SUITE_READ,
     {IDC_SECURITY_SUITE_SHOW}},
    // The key's initial text is the installation's default key (ModuleSettings).
    {REG_SECURITY_KEY,
     L::Key,
     {"Security Key"},
     {IDC_SECURITY_KEY_EDIT},
     kKeyLength,
     {nullptr},
     IDC_SECURITY_KEY_WRITE,
     IDC_SECURITY_KEY_READ,
     {IDC_SECURITY_KEY_SHOW}},
    {REG_SERIAL_BPS,
     L::OneByte,
     {"Serial BPS"},
     {IDC_SERIAL_BPS_EDIT},
     1,
     {"0B"},
     IDC_SERIAL_BPS_WRITE,
     IDC_SERIAL_BPS_READ,
     {IDC_SERIAL_BPS_SHOW}},
    {REG_MODE_OPTION,
     L::ModeOption,
     {"MODE/OPTION"},
     {},
     0,
     {},
     IDC_MODE_OPTION_WRITE,
     IDC_MODE_OPTION_READ,
     {}},
    {REG_FLASH_SAVE,
     L::OneByte,
     {"FLASH Save"},
     {IDC_FLASH_SAVE_EDIT},
     1,
     {"FF"},
     IDC_FLASH_SAVE_WRITE,
     0,
     {}},
};

QString HexText(const uint8_t* bytes, int count, bool inOrder) {
    return QString::fromLatin1(hextext::FormatBytes(1, bytes, count, inOrder));
}

}  // namespace

const std::vector<RegisterRow>& RegisterRows() {
    return kRows;
}

const RegisterRow* FindRowByWriteButton(int id) {
    for (const RegisterRow& row : kRows) {
        if (row.writeButton == id) {
            return &row;
        }
    }
    return nullptr;
}

const RegisterRow* FindRowByReadButton(int id) {
    for (const RegisterRow& row : kRows) {
        if (row.readButton != 0 && row.readButton == id) {
            return &row;
        }
    }
    return nullptr;
}

WriteFrame BuildWriteFrame(const RegisterRow& row, const std::array<QByteArray, 2>& fieldBytes) {
    WriteFrame frame;
    frame.bytes.push_back(row.code);
    const int fields = row.layout == ValueLayout::TwoSettings ? 2 : 1;
    for (int i = 0; i < fields; ++i) {
        // A register must never get a byte the user did not enter.
        if (fieldBytes[i].size() < row.fieldBytes) {
            return {{}, row.writeFields[i], row.fieldBytes};
        }
        frame.bytes.insert(frame.bytes.end(), fieldBytes[i].begin(),
                           fieldBytes[i].begin() + row.fieldBytes);
    }
    if (row.layout == ValueLayout::OneByte) {
        frame.bytes.push_back(0x00);
    }
    return frame;
}

std::vector<uint8_t> BuildModeOptionFrame(const std::array<int, kModeOptionBits>& bits) {
    uint8_t mode = 0;
    uint8_t option = 0;
    for (int k = 0; k < 8; ++k) {
        mode |= static_cast<uint8_t>((bits[k] & 1) << k);
        option |= static_cast<uint8_t>((bits[8 + k] & 1) << k);
    }
    return {REG_MODE_OPTION, mode, option};
}

QString SentBitText(int value) {
    return QString::number(value & 1);
}

std::vector<QString> ReadFieldTexts(const RegisterRow& row, const uint8_t* answer) {
    switch (row.layout) {
        case ValueLayout::OneByte:
            return {HexText(answer + 1, 1, true)};
        case ValueLayout::Word:
            return {HexText(answer + 1, 2, false)};
        case ValueLayout::TwoSettings:
            return {HexText(answer + 1, 1, true), HexText(answer + 2, 1, true)};
        case ValueLayout::Key:
            return {HexText(answer + 1, kKeyLength, false)};
        case ValueLayout::ModeOption: {
            std::vector<QString> texts;
            for (int k = 0; k < kModeOptionBits; ++k) {
                texts.push_back(QString::number((answer[1 + k / 8] >> (k % 8)) & 1));
            }
            return texts;
        }
    }
    return {};
}

std::vector<int> ReadFieldsOf(const RegisterRow& row) {
    if (row.layout == ValueLayout::ModeOption) {
        std::vector<int> fields;
        for (int k = 0; k < kModeOptionBits; ++k) {
            fields.push_back(IDC_MODE_BIT0_SHOW + k);
        }
        return fields;
    }
    std::vector<int> fields;
    for (int id : row.readFields) {
        if (id != 0) {
            fields.push_back(id);
        }
    }
    return fields;
}
