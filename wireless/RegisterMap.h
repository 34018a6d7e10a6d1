#pragma once
// The module's registers as the Wireless UART window shows them: for every row its register
// code, the layout of the value, the write field(s) with their initial texts, the WRITE and
// READ buttons and the read field(s). One table drives every WRITE and every READ, so a row's
// frame and display rules are written once.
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
#include <cstdint>
#include <vector>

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

// The bits of the MODE and OPTION bytes: edits IDC_MODE_BIT0_EDIT + k, fields
// IDC_MODE_BIT0_SHOW + k, k = 0 ... 15 (8 ... 15 are the OPTION bits).
constexpr int kModeOptionBits = 16;
extern const char* const kModeOptionBitLabels[kModeOptionBits];

// The rows in the order of the write fields' ids (1101 ... 1117, the bits, 1134).
const std::vector<RegisterRow>& RegisterRows();
// The row of a WRITE or READ button; null for any other id.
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
