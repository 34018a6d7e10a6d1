// The register map: the frame of every WRITE from the field texts, through the real hex fields,
// and the text of every READ from an information answer.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "controls/CHexFieldEdit.h"
#include "platform/DialogTemplate.h"
#include "res/DialogTemplates.h"
#include "res/resource.h"
#include "support/ByteList.h"
#include "support/QtTestApp.h"
#include "wireless/ModuleProtocol.h"
#include "wireless/RegisterMap.h"

using testing_support::Bytes;

namespace {

// What the dialog hands over from a write field: its bytes, last digit pair first.
QByteArray FieldBytes(int byteCount, const char* text) {
    // Qt needs its application object before the first widget is made, so this comes ahead of the
    // field.
    testing_support::QtApp();
    CHexFieldEdit field;
    // The format has to be set before the text, since the byte count and hex mode decide how the
    // text is taken.
    field.Configure({.formatted = true,
                     .hexMode = true,
                     .byteCount = byteCount,
                     .useSeparator = true,
                     .separator = u' '});
    field.SetFieldText(QString::fromLatin1(text), -1);
    // The reversed order puts the low byte first: "1234" comes out as 34 12, ready to follow the
    // register code in a frame.
    return field.GetBytes(true);
}

// The frame on the wire: the row's frame and its checksum.
QByteArray WireFrame(const std::vector<uint8_t>& bytes) {
    const int count = static_cast<int>(bytes.size());
    // BuildWriteFrame leaves the checksum out, so it is added here to compare whole frames as they
    // are sent.
    const uint8_t checksum = Checksum(bytes.data(), count);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), count) +
           QByteArray(1, static_cast<char>(checksum));
}

// Takes the same path as a press of a WRITE button: button to row, field texts to bytes, bytes to
// frame. An unknown button fails the test and yields an empty frame instead of using a null row.
WriteFrame Write(int button, const char* first, const char* second = "") {
    const RegisterRow* row = FindRowByWriteButton(button);
    EXPECT_NE(row, nullptr) << button;
    if (!row) {
        return {};
    }
    // Both texts go through a field of the row's width. For a register with one field the second
    // is empty and must not be reported as short.
    return BuildWriteFrame(
        *row, {FieldBytes(row->fieldBytes, first), FieldBytes(row->fieldBytes, second)});
}

// All 16 pairs differ, so a reversed or shifted key cannot pass unnoticed.
const char* const kKeyText = "00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF";

}  // namespace

TEST(RegisterMap, EveryButtonOfTheWindowHasItsRowInTheWindowsOrder) {
    // The window's template is the oracle: its WRITE and READ buttons in tab order, which is the
    // order READ-ALL reads in, and its edits.
    std::vector<int> writeButtons;
    std::vector<int> readButtons;
    std::set<int> edits;
    for (const platform::ControlTemplate& control : res::WirelessUartDialog().controls) {
        const std::string text = control.text;
        if (control.kind == platform::ControlKind::PushButton && text == "WRITE") {
            writeButtons.push_back(control.id);
        } else if (control.kind == platform::ControlKind::PushButton && text == "READ") {
            readButtons.push_back(control.id);
        } else if (control.kind == platform::ControlKind::Edit) {
            edits.insert(control.id);
        }
    }
    std::vector<int> rowWrites;
    std::vector<int> rowReads;
    std::set<uint8_t> codes;
    for (const RegisterRow& row : kRegisterRows) {
        rowWrites.push_back(row.writeButton);
        // A readButton of 0 marks a register that cannot be read; it has no place in the reading
        // order.
        if (row.readButton != 0) {
            rowReads.push_back(row.readButton);
        }
        codes.insert(row.code);
        // Comparing addresses rather than contents proves that the lookup finds this very row. A
        // second row with the same code would fail here.
        EXPECT_EQ(FindRowByCode(row.code), &row);
        EXPECT_EQ(FindRowByWriteButton(row.writeButton), &row);
        EXPECT_EQ(FindRowByReadButton(row.readButton), row.readButton != 0 ? &row : nullptr);
        for (const auto& fields : {row.writeFields, row.readFields}) {
            for (int id : fields) {
                // 0 marks an unused field slot; any other id must be an edit of the window.
                EXPECT_TRUE(id == 0 || edits.count(id) == 1) << id;
            }
        }
    }
    // Vectors are compared, so the order counts and not just the set of buttons. A row moved in
    // the table would change the order in which READ-ALL reads.
    EXPECT_EQ(rowWrites, writeButtons);
    EXPECT_EQ(rowReads, readButtons);
    // The set drops duplicates, so equal sizes mean that no code occurs twice.
    EXPECT_EQ(codes.size(), kRegisterRows.size());  // one register per WRITE button
    // 0 must find nothing, although rows without a READ button hold that very value.
    EXPECT_EQ(FindRowByReadButton(0), nullptr);
    EXPECT_EQ(FindRowByWriteButton(IDC_CHANNEL_READ), nullptr);
    EXPECT_EQ(FindRowByCode(CMD_READ), nullptr);
    for (const ModeOptionBit& bit : kModeOptionBitRows) {
        EXPECT_EQ(edits.count(bit.edit), 1u) << bit.label;
        EXPECT_EQ(edits.count(bit.field), 1u) << bit.label;
    }
}

TEST(RegisterMap, WriteFramesOnTheWire) {
    struct Case {
        int button;
        const char* first;
        const char* second;
        QByteArray wire;
    };
    // Values go low byte first: "4567" becomes 67 45, and 0x13 + 0x67 + 0x45 = 0xBF. One-byte
    // registers are filled up with 00 to the same four bytes on the wire. Where a register has two
    // fields, the first text goes to offset 1 and the second to offset 2.
    const Case cases[] = {
        {IDC_CHANNEL_WRITE, "19", "", Bytes({0x11, 0x19, 0x00, 0x2A})},
        {IDC_TX_POWER_WRITE, "01", "", Bytes({0x10, 0x01, 0x00, 0x11})},
        {IDC_NETWORK_ID_WRITE, "1234", "", Bytes({0x12, 0x34, 0x12, 0x58})},
        {IDC_DEST_ADDR_WRITE, "4567", "", Bytes({0x13, 0x67, 0x45, 0xBF})},
        {IDC_DEVICE_ADDR_WRITE, "789A", "", Bytes({0x14, 0x9A, 0x78, 0x26})},
        {IDC_DSN_ACKREQ_WRITE, "00", "01", Bytes({0x19, 0x00, 0x01, 0x1A})},
        {IDC_MAX_PAYLOAD_WRITE, "74", "", Bytes({0x18, 0x74, 0x00, 0x8C})},
        {IDC_RETRY_WRITE, "02", "03", Bytes({0x1B, 0x02, 0x03, 0x20})},
        {IDC_TX_NUMBER_WRITE, "03", "", Bytes({0x1C, 0x03, 0x00, 0x1F})},
        {IDC_INTER_PKT_DURATION_WRITE, "0014", "", Bytes({0x15, 0x14, 0x00, 0x29})},
        {IDC_WAKEUP_PERIOD_WRITE, "1234", "", Bytes({0x1A, 0x34, 0x12, 0x60})},
        {IDC_ACTIVE_TIME_WRITE, "ABCD", "", Bytes({0x1D, 0xCD, 0xAB, 0x95})},
        {IDC_SECURITY_SUITE_WRITE, "07", "", Bytes({0x30, 0x07, 0x00, 0x37})},
        {IDC_SERIAL_BPS_WRITE, "0B", "", Bytes({0x17, 0x0B, 0x00, 0x22})},
        {IDC_FLASH_SAVE_WRITE, "FF", "", Bytes({0x1E, 0xFF, 0x00, 0x1D})},
        // The key: the last digit pair of the text at offset 1, the first at offset 16.
        {IDC_SECURITY_KEY_WRITE, kKeyText, "",
         Bytes({0x31, 0xFF, 0xEE, 0xDD, 0xCC, 0xBB, 0xAA, 0x99, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33,
                0x22, 0x11, 0x00, 0x29})},
        // A field with an odd digit count is completed in front: "5" is 05.
        {IDC_CHANNEL_WRITE, "5", "", Bytes({0x11, 0x05, 0x00, 0x16})},
        {IDC_NETWORK_ID_WRITE, "123", "", Bytes({0x12, 0x23, 0x01, 0x36})},
    };
    for (const Case& c : cases) {
        const WriteFrame frame = Write(c.button, c.first, c.second);
        // A shortField of 0 says that no field lacked digits, so the frame may be sent.
        EXPECT_EQ(frame.shortField, 0) << c.button;
        // Comparing hex text makes a failure print readable bytes.
        EXPECT_EQ(WireFrame(frame.bytes).toHex(' ').toStdString(), c.wire.toHex(' ').toStdString())
            << c.button;
    }
}

TEST(RegisterMap, AFieldShortOfDigitPairsSendsNothing) {
    struct Case {
        int button;
        const char* first;
        const char* second;
        int field;
        int pairs;
    };
    // "12" is one pair where the network ID needs two, whereas "123" in the test above is
    // completed to 01 23 and passes. With two fields the one at fault is named: the DSN text is
    // good here, so the ACKREQ edit is reported. The number of pairs is what that field needs in
    // all, not how many are missing.
    const Case cases[] = {
        {IDC_CHANNEL_WRITE, "", "", IDC_CHANNEL_EDIT, 1},
        {IDC_NETWORK_ID_WRITE, "12", "", IDC_NETWORK_ID_EDIT, 2},
        {IDC_NETWORK_ID_WRITE, "", "", IDC_NETWORK_ID_EDIT, 2},
        {IDC_DSN_ACKREQ_WRITE, "00", "", IDC_ACKREQ_EDIT, 1},
        {IDC_RETRY_WRITE, "", "03", IDC_CHANNEL_ACCESS_RETRY_EDIT, 1},
        {IDC_SECURITY_KEY_WRITE, "00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE", "",
         IDC_SECURITY_KEY_EDIT, 16},
    };
    for (const Case& c : cases) {
        const WriteFrame frame = Write(c.button, c.first, c.second);
        // No bytes may be left at all, so a partly built frame cannot be taken for one to send.
        EXPECT_TRUE(frame.bytes.empty()) << c.button << " " << c.first;
        EXPECT_EQ(frame.shortField, c.field) << c.button << " " << c.first;
        EXPECT_EQ(frame.pairsNeeded, c.pairs) << c.button << " " << c.first;
    }
}

TEST(RegisterMap, ModeOptionFrameTakesTheLowestBitOfEachEdit) {
    struct Case {
        std::array<int, kModeOptionBits> bits;
        QByteArray wire;
    };
    // The braces set all entries to 0; without them the entries not assigned below would be
    // indeterminate.
    std::array<int, kModeOptionBits> statusReturnAndPowerDown{};
    // Index k is bit k of a 16-bit value sent low byte first. Bit 7 gives 0x80 in the first byte
    // and bit 9 gives 0x02 in the second, so the frame is 16 80 02.
    statusReturnAndPowerDown[7] = 1;
    statusReturnAndPowerDown[9] = 1;
    // Values above 1 show that only the lowest bit counts: 7 and 3 set bits 0 and 15, while 2
    // leaves bit 1 clear, giving 01 80.
    std::array<int, kModeOptionBits> odd{};
    odd[0] = 7;   // lowest bit 1
    odd[1] = 2;   // lowest bit 0
    odd[15] = 3;  // lowest bit 1
    std::array<int, kModeOptionBits> all{};
    all.fill(1);
    const Case cases[] = {
        {statusReturnAndPowerDown, Bytes({0x16, 0x80, 0x02, 0x98})},
        {{}, Bytes({0x16, 0x00, 0x00, 0x16})},
        {odd, Bytes({0x16, 0x01, 0x80, 0x97})},
        {all, Bytes({0x16, 0xFF, 0xFF, 0x14})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WireFrame(BuildModeOptionFrame(c.bits)).toHex(' ').toStdString(),
                  c.wire.toHex(' ').toStdString());
    }
    // The edits show what was sent: "7" went out as 1, "2" as 0.
    EXPECT_EQ(SentBitText(7), "1");
    EXPECT_EQ(SentBitText(2), "0");
    EXPECT_EQ(SentBitText(0), "0");
    EXPECT_EQ(SentBitText(1), "1");
    // In two's complement -1 has its lowest bit set. A remainder by 2 would give -1 here, so the
    // bit has to be masked.
    EXPECT_EQ(SentBitText(-1), "1");
}

TEST(RegisterMap, ReadTextsFromInformationAnswers) {
    struct Case {
        int button;
        QByteArray answer;
        std::vector<QString> texts;
    };
    // The value starts at offset 1, behind the header. A 16-bit value is turned round for display,
    // so 34 12 reads "12 34 ", and each pair keeps a blank behind it. With two fields, offset 1
    // goes to the first and offset 2 to the second.
    const Case cases[] = {
        {IDC_CHANNEL_READ, Bytes({0x82, 0x19, 0x00, 0x9B}), {"19 "}},
        {IDC_SERIAL_BPS_READ, Bytes({0x82, 0x0B, 0x7F, 0x0C}), {"0B "}},  // offset 2 not shown
        {IDC_NETWORK_ID_READ, Bytes({0x82, 0x34, 0x12, 0xC8}), {"12 34 "}},
        {IDC_ACTIVE_TIME_READ, Bytes({0x82, 0x64, 0x00, 0xE6}), {"00 64 "}},
        {IDC_DSN_ACKREQ_READ, Bytes({0x82, 0x00, 0x01, 0x83}), {"00 ", "01 "}},
        {IDC_RETRY_READ, Bytes({0x82, 0x04, 0x05, 0x8B}), {"04 ", "05 "}},
    };
    for (const Case& c : cases) {
        const RegisterRow* row = FindRowByReadButton(c.button);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(ReadFieldTexts(*row, reinterpret_cast<const uint8_t*>(c.answer.constData())),
                  c.texts)
            << c.button;
        // Texts and fields belong together by index, so the two lists must be of equal length for
        // every row.
        EXPECT_EQ(ReadFieldsOf(*row).size(), c.texts.size()) << c.button;
    }

    const RegisterRow& modeOption = *FindRowByReadButton(IDC_MODE_OPTION_READ);
    // 0x81 sets bits 0 and 7, and 0x02 in the second byte sets bit 1 + 8 = 9, the three expected
    // below.
    const QByteArray bits = Bytes({0x82, 0x81, 0x02, 0x05});
    const std::vector<QString> texts =
        ReadFieldTexts(modeOption, reinterpret_cast<const uint8_t*>(bits.constData()));
    ASSERT_EQ(texts.size(), 16u);
    const std::vector<int> fields = ReadFieldsOf(modeOption);
    ASSERT_EQ(fields.size(), 16u);
    for (int k = 0; k < kModeOptionBits; ++k) {
        const bool set = k == 0 || k == 7 || k == 9;
        // Mode bits are shown as a bare digit, without the blank that follows a hex pair.
        EXPECT_EQ(texts[k], set ? "1" : "0") << kModeOptionBitRows[k].label;
        // What was read goes to the bit's field, which is a different control from the edit it is
        // written from.
        EXPECT_EQ(fields[k], kModeOptionBitRows[k].field);
    }
}

TEST(RegisterMap, KeyReadBackShowsTheTextThatWasWritten) {
    const WriteFrame frame = Write(IDC_SECURITY_KEY_WRITE, kKeyText);
    // The register code and 16 key bytes; the checksum is not part of the row's frame.
    ASSERT_EQ(frame.bytes.size(), 17u);
    // A module that returns the key bytes as it was sent them.
    std::vector<uint8_t> answer = frame.bytes;
    // The key starts at offset 1 in the write frame and in the answer alike, so replacing the
    // register code with the answer's header is enough.
    answer[0] = ANSWER_INFO;
    const std::vector<QString> texts =
        ReadFieldTexts(*FindRowByReadButton(IDC_SECURITY_KEY_READ), answer.data());
    ASSERT_EQ(texts.size(), 1u);
    // Writing reverses the pairs and reading reverses them again, so the text returns in its first
    // order. Were only one side to reverse, it would begin with FF.
    EXPECT_EQ(texts[0], QString(kKeyText) + " ");
    // Sixteen pairs of two digits and a blank each: 16 * 3 = 48.
    EXPECT_EQ(texts[0].size(), 48);
}
