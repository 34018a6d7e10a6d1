#pragma once
// The module's registers as the Wireless UART window shows them: for every row its register
// code, the layout of the value, the write field(s) with their initial texts, the WRITE and
// READ buttons and the read field(s). This one table drives the window (its fields, every WRITE
// and READ, READ-ALL in the table's order), the module simulator (which codes are registers,
// which can be read) and the tests. A new register is a row here, its controls in the window's
// template and their ids in res/resource.h.
//
// Value layouts on the wire (offset 1 and 2 of a write frame or an information answer):
//   one byte       the value, then 0x00 (not shown when read)
//   16-bit         low byte, high byte; the field shows the high byte first, as a number is read
//   two settings   the first field's byte, the second field's byte
//   key            the 16 key bytes (18-byte frame and answer), the field's last pair first
//   MODE/OPTION    the MODE bits, the OPTION bits, from and to 16 bit edits
// Write fields hand their bytes over with GetBytes(reverse), last pair first: for a 16-bit
// value that is low byte first, as the wire wants it.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ModuleProtocol.h"
#include "res/resource.h"

enum class ValueLayout { OneByte, Word, TwoSettings, Key, ModeOption };

struct RegisterRow {
    uint8_t code;
    ValueLayout layout;
    // The labels of the row's fields (two for the two-setting rows); the label of the wake-up
    // row depends on the device type and is the dialog's.
    std::array<const char*, 2> labels;
    std::array<int, 2> writeFields;  // 0 = none; the bit edits are not listed
    int fieldBytes;                  // bytes of each write field
    std::array<const char*, 2> initialTexts;
    int writeButton;
    int readButton;                 // 0 for the register that is only written
    std::array<int, 2> readFields;  // 0 = none; the bit fields are not listed
};

// In the order of the window's rows, which READ-ALL follows.
inline constexpr auto kRegisterRows = std::to_array<RegisterRow>({
    {REG_CHANNEL,
     ValueLayout::OneByte,
     {"Channel"},
     {IDC_CHANNEL_EDIT},
     1,
     {"19"},
     IDC_CHANNEL_WRITE,
     IDC_CHANNEL_READ,
     {IDC_CHANNEL_SHOW}},
    {REG_TX_POWER,
     ValueLayout::OneByte,
     {"Transmit Power"},
     {IDC_TX_POWER_EDIT},
     1,
     {"01"},
     IDC_TX_POWER_WRITE,
     IDC_TX_POWER_READ,
     {IDC_TX_POWER_SHOW}},
    {REG_NETWORK_ID,
     ValueLayout::Word,
     {"Netwokr ID"},
     {IDC_NETWORK_ID_EDIT},
     2,
     {"1234"},
     IDC_NETWORK_ID_WRITE,
     IDC_NETWORK_ID_READ,
     {IDC_NETWORK_ID_SHOW}},
    {REG_DEST_ADDR,
     ValueLayout::Word,
     {"Destination Address"},
     {IDC_DEST_ADDR_EDIT},
     2,
     {"4567"},
     IDC_DEST_ADDR_WRITE,
     IDC_DEST_ADDR_READ,
     {IDC_DEST_ADDR_SHOW}},
    {REG_DEVICE_ADDR,
     ValueLayout::Word,
     {"Device Address"},
     {IDC_DEVICE_ADDR_EDIT},
     2,
     {"789A"},
     IDC_DEVICE_ADDR_WRITE,
     IDC_DEVICE_ADDR_READ,
     {IDC_DEVICE_ADDR_SHOW}},
    {REG_DSN_ACKREQ,
     ValueLayout::TwoSettings,
     {"DSN-Filter", "AckReq"},
     {IDC_DSN_FILTER_EDIT, IDC_ACKREQ_EDIT},
     1,
     {"00", "01"},
     IDC_DSN_ACKREQ_WRITE,
     IDC_DSN_ACKREQ_READ,
     {IDC_DSN_FILTER_SHOW, IDC_ACKREQ_SHOW}},
    {REG_MAX_PAYLOAD,
     ValueLayout::OneByte,
     {"Max Payload Length"},
     {IDC_MAX_PAYLOAD_EDIT},
     1,
     {"74"},
     IDC_MAX_PAYLOAD_WRITE,
     IDC_MAX_PAYLOAD_READ,
     {IDC_MAX_PAYLOAD_SHOW}},
    {REG_RETRY,
     ValueLayout::TwoSettings,
     {"ChannelAccess Retry", "NoAck Retry"},
     {IDC_CHANNEL_ACCESS_RETRY_EDIT, IDC_NOACK_RETRY_EDIT},
     1,
     {"02", "03"},
     IDC_RETRY_WRITE,
     IDC_RETRY_READ,
     {IDC_CHANNEL_ACCESS_RETRY_SHOW, IDC_NOACK_RETRY_SHOW}},
    {REG_TX_NUMBER,
     ValueLayout::OneByte,
     {"Transmit Number"},
     {IDC_TX_NUMBER_EDIT},
     1,
     {"03"},
     IDC_TX_NUMBER_WRITE,
     IDC_TX_NUMBER_READ,
     {IDC_TX_NUMBER_SHOW}},
    {REG_INTER_PKT_DURATION,
     ValueLayout::Word,
     {"Inter-Pkt Duration(ms)"},
     {IDC_INTER_PKT_DURATION_EDIT},
     2,
     {"0014"},
     IDC_INTER_PKT_DURATION_WRITE,
     IDC_INTER_PKT_DURATION_READ,
     {IDC_INTER_PKT_DURATION_SHOW}},
    {REG_WAKEUP_PERIOD,
     ValueLayout::Word,
     {nullptr},
     {IDC_WAKEUP_PERIOD_EDIT},
     2,
     {"1234"},
     IDC_WAKEUP_PERIOD_WRITE,
     IDC_WAKEUP_PERIOD_READ,
     {IDC_WAKEUP_PERIOD_SHOW}},
    {REG_ACTIVE_TIME,
     ValueLayout::Word,
     {"Active Time(ms)"},
     {IDC_ACTIVE_TIME_EDIT},
     2,
     {"1234"},
     IDC_ACTIVE_TIME_WRITE,
     IDC_ACTIVE_TIME_READ,
     {IDC_ACTIVE_TIME_SHOW}},
    {REG_SECURITY_SUITE,
     ValueLayout::OneByte,
     {"Security Suite"},
     {IDC_SECURITY_SUITE_EDIT},
     1,
     {"07"},
     IDC_SECURITY_SUITE_WRITE,
     IDC_SECURITY_SUITE_READ,
     {IDC_SECURITY_SUITE_SHOW}},
    // The key's initial text is the installation's default key (ModuleSettings).
    {REG_SECURITY_KEY,
     ValueLayout::Key,
     {"Security Key"},
     {IDC_SECURITY_KEY_EDIT},
     kKeyLength,
     {nullptr},
     IDC_SECURITY_KEY_WRITE,
     IDC_SECURITY_KEY_READ,
     {IDC_SECURITY_KEY_SHOW}},
    {REG_SERIAL_BPS,
     ValueLayout::OneByte,
     {"Serial BPS"},
     {IDC_SERIAL_BPS_EDIT},
     1,
     {"0B"},
     IDC_SERIAL_BPS_WRITE,
     IDC_SERIAL_BPS_READ,
     {IDC_SERIAL_BPS_SHOW}},
    {REG_MODE_OPTION,
     ValueLayout::ModeOption,
     {"MODE/OPTION"},
     {},
     0,
     {},
     IDC_MODE_OPTION_WRITE,
     IDC_MODE_OPTION_READ,
     {}},
    {REG_FLASH_SAVE,
     ValueLayout::OneByte,
     {"FLASH Save"},
     {IDC_FLASH_SAVE_EDIT},
     1,
     {"FF"},
     IDC_FLASH_SAVE_WRITE,
     0,
     {}},
});

// Fields named by the rows, for arrays of them: the bit edits and bit fields are apart.
constexpr std::size_t CountFields(std::array<int, 2> RegisterRow::*fields) {
    std::size_t count = 0;
    for (const RegisterRow& row : kRegisterRows) {
        for (int id : row.*fields) {
            count += id != 0 ? 1 : 0;
        }
    }
    return count;
}
inline constexpr std::size_t kWriteFieldCount = CountFields(&RegisterRow::writeFields);
inline constexpr std::size_t kReadFieldCount = CountFields(&RegisterRow::readFields);

// The register's value bytes as a module keeps them: 16 for the key, 2 for every other.
constexpr int ValueBytes(const RegisterRow& row) {
    return row.layout == ValueLayout::Key ? kKeyLength : 2;
}

// The bits of the MODE and OPTION bytes, MODE bit 0 first (8 ... 15 are the OPTION bits): the
// label, the edit to write and the field read.
struct ModeOptionBit {
    const char* label;
    int edit;
    int field;
};
constexpr int kModeOptionBits = 16;
inline constexpr std::array<ModeOptionBit, kModeOptionBits> kModeOptionBitRows = {{
    {"MODE : RX-Opcode", IDC_MODE_BIT0_EDIT, IDC_MODE_BIT0_SHOW},
    {"MODE : RX-Net ID", IDC_MODE_BIT1_EDIT, IDC_MODE_BIT1_SHOW},
    {"MODE : RX-Dev Addr", IDC_MODE_BIT2_EDIT, IDC_MODE_BIT2_SHOW},
    {"MODE : RX-SUM", IDC_MODE_BIT3_EDIT, IDC_MODE_BIT3_SHOW},
    {"MODE : TX-Opcode", IDC_MODE_BIT4_EDIT, IDC_MODE_BIT4_SHOW},
    {"MODE : TX-SUM", IDC_MODE_BIT5_EDIT, IDC_MODE_BIT5_SHOW},
    {"MODE : reserved", IDC_MODE_BIT6_EDIT, IDC_MODE_BIT6_SHOW},
    {"MODE : Status Return", IDC_MODE_BIT7_EDIT, IDC_MODE_BIT7_SHOW},
    {"OPTION : Read/Write Disable", IDC_OPTION_BIT0_EDIT, IDC_OPTION_BIT0_SHOW},
    {"OPTION : PowerDown Enable", IDC_OPTION_BIT1_EDIT, IDC_OPTION_BIT1_SHOW},
    {"OPTION : reserved", IDC_OPTION_BIT2_EDIT, IDC_OPTION_BIT2_SHOW},
    {"OPTION : reserved", IDC_OPTION_BIT3_EDIT, IDC_OPTION_BIT3_SHOW},
    {"OPTION : reserved", IDC_OPTION_BIT4_EDIT, IDC_OPTION_BIT4_SHOW},
    {"OPTION : reserved", IDC_OPTION_BIT5_EDIT, IDC_OPTION_BIT5_SHOW},
    {"OPTION : reserved", IDC_OPTION_BIT6_EDIT, IDC_OPTION_BIT6_SHOW},
    {"OPTION : OPTION Freezing", IDC_OPTION_BIT7_EDIT, IDC_OPTION_BIT7_SHOW},
}};

// The row of a register code, a WRITE or a READ button; null for any other.
const RegisterRow* FindRowByCode(uint8_t code);
const RegisterRow* FindRowByWriteButton(int id);
const RegisterRow* FindRowByReadButton(int id);

// A WRITE's frame without its checksum, or the write field that holds too few digit pairs.
struct WriteFrame {
    std::vector<uint8_t> bytes;  // register code and value bytes: 3, or 17 for the key
    int shortField = 0;          // non-zero: nothing may be sent
    int pairsNeeded = 0;         // the digit pairs that field needs
};
// fieldBytes[i]: GetBytes(reverse) of the row's write field i. Not for the MODE/OPTION row.
WriteFrame BuildWriteFrame(const RegisterRow& row, const std::array<QByteArray, 2>& fieldBytes);

// The MODE/OPTION frame without its checksum from the integers of the 16 bit edits: bit k is
// the lowest bit of edit k's number.
std::vector<uint8_t> BuildModeOptionFrame(const std::array<int, kModeOptionBits>& bits);
// What each bit edit shows after the write: the bit that was sent, "0" or "1".
QString SentBitText(int value);

// The text of each read field from an information answer (answer[1] on), in the order of the
// row's read fields; 16 texts for MODE/OPTION. Not for a row without a READ button.
std::vector<QString> ReadFieldTexts(const RegisterRow& row, const uint8_t* answer);
// The read fields of a row: its one or two fields, or the 16 bit fields.
std::vector<int> ReadFieldsOf(const RegisterRow& row);
// The write fields of a row: its one or two fields, or the 16 bit edits.
std::vector<int> WriteFieldsOf(const RegisterRow& row);
