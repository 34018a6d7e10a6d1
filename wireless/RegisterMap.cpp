#include "RegisterMap.h"

#include "controls/HexText.h"

namespace {

QString HexText(const uint8_t* bytes, int count, bool inOrder) {
    return QString::fromLatin1(hextext::FormatBytes(hextext::kHex, bytes, count, inOrder));
}

}  // namespace

const RegisterRow* FindRowByCode(uint8_t code) {
    for (const RegisterRow& row : kRegisterRows) {
        if (row.code == code) {
            return &row;
        }
    }
    return nullptr;
}

const RegisterRow* FindRowByWriteButton(int id) {
    for (const RegisterRow& row : kRegisterRows) {
        if (row.writeButton == id) {
            return &row;
        }
    }
    return nullptr;
}

const RegisterRow* FindRowByReadButton(int id) {
    for (const RegisterRow& row : kRegisterRows) {
        // A write-only row stores 0 here, so without this test an id of 0 would find it.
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
            // The empty frame and the field's id tell the caller what to complain about; bytes
            // gathered from an earlier field are discarded.
            return {{}, row.writeFields[i], row.fieldBytes};
        }
        // Bytes beyond fieldBytes are ignored. For a device address of "789A" the field hands over
        // 9A 78, giving the frame 14 9A 78.
        frame.bytes.insert(frame.bytes.end(), fieldBytes[i].begin(),
                           fieldBytes[i].begin() + row.fieldBytes);
    }
    // The filler keeps one-byte registers at the common frame length: channel 19 becomes 11 19 00.
    if (row.layout == ValueLayout::OneByte) {
        frame.bytes.push_back(0x00);
    }
    return frame;
}

std::vector<uint8_t> BuildModeOptionFrame(const std::array<int, kModeOptionBits>& bits) {
    uint8_t mode = 0;
    uint8_t option = 0;
    for (int k = 0; k < 8; ++k) {
        // The lowest bit counts, so 3 sets the bit and 2 clears it. A 1 in bits[7] alone gives
        // mode 0x80.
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
                // k / 8 picks the byte and k % 8 the bit: k = 15 reads bit 7 of answer[2].
                texts.push_back(QString::number((answer[1 + k / 8] >> (k % 8)) & 1));
            }
            return texts;
        }
    }
    return {};
}

// The ids come in the same order as the texts of ReadFieldTexts, so both lists can be walked by
// one index.
std::vector<int> ReadFieldsOf(const RegisterRow& row) {
    if (row.layout == ValueLayout::ModeOption) {
        std::vector<int> fields;
        for (const ModeOptionBit& bit : kModeOptionBitRows) {
            fields.push_back(bit.field);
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

std::vector<int> WriteFieldsOf(const RegisterRow& row) {
    std::vector<int> fields;
    if (row.layout == ValueLayout::ModeOption) {
        for (const ModeOptionBit& bit : kModeOptionBitRows) {
            fields.push_back(bit.edit);
        }
        return fields;
    }
    for (int id : row.writeFields) {
        if (id != 0) {
            fields.push_back(id);
        }
    }
    return fields;
}
