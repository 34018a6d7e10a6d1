// The module protocol without a window: frames with their checksums, time limits, and the
// assembly of answers from received bytes, one byte at a time.

#include <gtest/gtest.h>

#include <QByteArray>
#include <vector>

#include "support/ByteList.h"
#include "wireless/ModuleProtocol.h"

using testing_support::Bytes;

namespace {

// Copies the whole frame, checksum included, since FrameLength counts that byte too.
QByteArray FrameOf(const ModuleProtocol& protocol) {
    return QByteArray(reinterpret_cast<const char*>(protocol.Frame()), protocol.FrameLength());
}

// The caller gives the length because the tests also look at answers that are incomplete or were
// dropped, for which no length is reported.
QByteArray AnswerOf(const ModuleProtocol& protocol, int length) {
    return QByteArray(reinterpret_cast<const char*>(protocol.Answer()), length);
}

// Gives a protocol holding one finished frame and an empty answer buffer. The length passed on
// counts the checksum that PrepareFrame appends, so three bytes are announced as four.
ModuleProtocol Prepared(const QByteArray& withoutChecksum) {
    ModuleProtocol protocol;
    protocol.ClearBuffers();
    protocol.PrepareFrame(reinterpret_cast<const uint8_t*>(withoutChecksum.constData()),
                          static_cast<int>(withoutChecksum.size()) + 1);
    return protocol;
}

void Feed(ModuleProtocol& protocol, const QByteArray& bytes) {
    for (char byte : bytes) {
        // char may be signed, so the cast keeps a header such as 0x82 at 130 instead of a negative
        // number.
        protocol.TakeByte(static_cast<uint8_t>(byte));
    }
}

// The bytes F0 to FF add up to 16 * 0xF0 + 120 = 0xF78, the sum that the checksums of the key
// frames below build on.
QByteArray KeyBytes() {
    QByteArray key;
    for (int i = 0; i < kKeyLength; ++i) {
        key.append(static_cast<char>(0xF0 + i));
    }
    return key;
}

}  // namespace

TEST(ModuleProtocol, FramesCarryTheSumOfTheirBytes) {
    struct Case {
        QByteArray withoutChecksum;
        int checksum;
        // Only writes that begin with 0x16 or 0x1E get the long limit. The same 0x16 as the second
        // byte of a read request does not count.
        int statusLimit;
        const char* what;
    };
    // The register code and 16 key bytes make 17; the checksum brings the frame to 18.
    const QByteArray keyFrame = QByteArray(1, static_cast<char>(REG_SECURITY_KEY)) + KeyBytes();
    // The sum keeps its low 8 bits: 0x1E + 0xFF + 0x00 = 0x11D gives 0x1D, and three times 0xFF =
    // 0x2FD gives 0xFD.
    const Case cases[] = {
        {Bytes({0x1F, 0x11, 0x00}), 0x30, 2, "read request for the channel"},
        {Bytes({0x1F, 0x31, 0x00}), 0x50, 2, "read request for the key"},
        {Bytes({0x1F, 0x16, 0x00}), 0x35, 2, "reading MODE/OPTION waits the short time"},
        {Bytes({0x11, 0x19, 0x00}), 0x2A, 2, "write of the channel"},
        {Bytes({0x12, 0x34, 0x12}), 0x58, 2, "write of a 16-bit value, low byte first"},
        {Bytes({0x19, 0x00, 0x01}), 0x1A, 2, "write of two settings"},
        {Bytes({0x16, 0x80, 0x02}), 0x98, 6, "MODE/OPTION write waits long"},
        {Bytes({0x16, 0x80, 0x00}), 0x96, 6, "Enable Status Return"},
        {Bytes({0x1E, 0xFF, 0x00}), 0x1D, 6, "FLASH Save waits long; the sum wraps"},
        {Bytes({0xFF, 0xFF, 0xFF}), 0xFD, 2, "the sum is modulo 256"},
        {Bytes({0x00, 0x00, 0x00}), 0x00, 2, "an all-zero frame"},
        // 0x31 + 0xF0 + ... + 0xFF = 0x31 + 0xF78 = 0xFA9.
        {keyFrame, 0xA9, 2, "key write frame, 18 bytes"},
    };
    for (const Case& c : cases) {
        const ModuleProtocol protocol = Prepared(c.withoutChecksum);
        EXPECT_EQ(FrameOf(protocol), c.withoutChecksum + QByteArray(1, char(c.checksum))) << c.what;
        EXPECT_EQ(protocol.StatusTimeLimit(), c.statusLimit) << c.what;
        // The free function must agree with what PrepareFrame appended. It takes the bytes without
        // the checksum, so its count is one less than the frame length.
        EXPECT_EQ(Checksum(reinterpret_cast<const uint8_t*>(c.withoutChecksum.constData()),
                           static_cast<int>(c.withoutChecksum.size())),
                  c.checksum)
            << c.what;
    }
}

TEST(ModuleProtocol, KeyReadRequestAloneAsksForTheLongAnswer) {
    struct Case {
        QByteArray frame;
        bool read;
        // An answer is one header byte, the value and a checksum: 1 + 2 + 1 = 4 for ordinary
        // registers and 1 + 16 + 1 = 18 for the key.
        int infoLength;
    };
    // 0x30 is the neighbour of the key's code 0x31 and must still get the short length. A write
    // frame asks for no information, yet also reports 4.
    const Case cases[] = {
        {Bytes({0x1F, 0x31, 0x00}), true, 18}, {Bytes({0x1F, 0x11, 0x00}), true, 4},
        {Bytes({0x1F, 0x10, 0x00}), true, 4},  {Bytes({0x1F, 0x30, 0x00}), true, 4},
        {Bytes({0x11, 0x19, 0x00}), false, 4},
    };
    for (const Case& c : cases) {
        const ModuleProtocol protocol = Prepared(c.frame);
        EXPECT_EQ(protocol.IsReadRequest(), c.read) << c.frame.toHex().toStdString();
        EXPECT_EQ(protocol.InfoAnswerLength(), c.infoLength) << c.frame.toHex().toStdString();
    }
}

TEST(ModuleProtocol, ClearBuffersZeroFillsFrameAndAnswer) {
    ModuleProtocol protocol = Prepared(Bytes({0x1F, 0x11, 0x00}));
    protocol.SetState(STATE_WAIT_INFO);
    // A complete answer, 0x82 + 0x19 + 0x00 = 0x9B, puts something into the answer buffer. The
    // state check after it proves that the bytes arrived, without which the test for zeros would
    // say nothing.
    Feed(protocol, Bytes({0x82, 0x19, 0x00, 0x9B}));
    ASSERT_EQ(protocol.State(), STATE_INFO_RECEIVED);
    protocol.ClearBuffers();
    // The whole buffer is compared, not just the bytes in use, so leftovers behind a short frame
    // would be noticed.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(protocol.Frame()), kModuleBufferSize),
              QByteArray(kModuleBufferSize, '\0'));
    EXPECT_EQ(AnswerOf(protocol, kModuleBufferSize), QByteArray(kModuleBufferSize, '\0'));
}

struct AssemblyCase {
    const char* what;
    // The request matters even when only answers are fed in, because the protocol takes the
    // expected length of an information answer from the frame it holds.
    QByteArray request;  // the frame sent, without its checksum
    int waitState;
    QByteArray received;
    int finalState;
    QByteArray answer;  // the answer buffer's start afterwards
};

const QByteArray kReadChannel = Bytes({0x1F, 0x11, 0x00});
const QByteArray kReadKey = Bytes({0x1F, 0x31, 0x00});
// The total is 0xFFA, of which the low byte FA is the checksum of this 18-byte answer.
const QByteArray kKeyAnswer = Bytes({0x82}) + KeyBytes() + Bytes({0xFA});  // 0x82 + 0xF78

TEST(ModuleProtocol, AnswersAssembledByteByByte) {
    // While waiting, the first byte must be the header of the awaited kind, 0x80 for a status and
    // 0x82 for information; anything else is dropped singly. A full-length answer with a wrong
    // sum, such as 80 00 81, is dropped as a whole, and the next byte starts a new one. Its bytes
    // stay in the buffer until overwritten, so the state alone tells whether an answer is valid.
    // Status 05 is received like 00: the assembly checks the form, not the meaning.
    const AssemblyCase cases[] = {
        AssemblyCase{"status answer", kReadChannel, STATE_WAIT_STATUS, Bytes({0x80, 0x00, 0x80}),
                     STATE_STATUS_RECEIVED, Bytes({0x80, 0x00, 0x80})},
        AssemblyCase{"failure status 05", kReadChannel, STATE_WAIT_STATUS,
                     Bytes({0x80, 0x05, 0x85}), STATE_STATUS_RECEIVED, Bytes({0x80, 0x05})},
        AssemblyCase{"wrong header bytes dropped one by one", kReadChannel, STATE_WAIT_STATUS,
                     Bytes({0x11, 0x82, 0x00, 0x80, 0x00, 0x80}), STATE_STATUS_RECEIVED,
                     Bytes({0x80, 0x00, 0x80})},
        AssemblyCase{"bad checksum dropped, good answer accepted", kReadChannel, STATE_WAIT_STATUS,
                     Bytes({0x80, 0x00, 0x81, 0x80, 0x00, 0x80}), STATE_STATUS_RECEIVED,
                     Bytes({0x80, 0x00, 0x80})},
        AssemblyCase{"bad checksum alone keeps waiting", kReadChannel, STATE_WAIT_STATUS,
                     Bytes({0x80, 0x00, 0x81}), STATE_WAIT_STATUS, Bytes({0x80, 0x00, 0x81})},
        AssemblyCase{"an incomplete status answer keeps waiting",
                     kReadChannel,
                     STATE_WAIT_STATUS,
                     Bytes({0x80, 0x00}),
                     STATE_WAIT_STATUS,
                     {}},
        AssemblyCase{"information answer", kReadChannel, STATE_WAIT_INFO,
                     Bytes({0x82, 0x19, 0x00, 0x9B}), STATE_INFO_RECEIVED,
                     Bytes({0x82, 0x19, 0x00, 0x9B})},
        AssemblyCase{"a status answer in front of the information answer is dropped", kReadChannel,
                     STATE_WAIT_INFO, Bytes({0x80, 0x00, 0x80, 0x82, 0x19, 0x00, 0x9B}),
                     STATE_INFO_RECEIVED, Bytes({0x82, 0x19, 0x00, 0x9B})},
        AssemblyCase{"information answer with a bad checksum, then a good one", kReadChannel,
                     STATE_WAIT_INFO, Bytes({0x82, 0x19, 0x00, 0x9C, 0x82, 0x34, 0x12, 0xC8}),
                     STATE_INFO_RECEIVED, Bytes({0x82, 0x34, 0x12, 0xC8})},
        AssemblyCase{"the echo of the request is no answer",
                     kReadChannel,
                     STATE_WAIT_INFO,
                     Bytes({0x1F, 0x11, 0x00, 0x30}),
                     STATE_WAIT_INFO,
                     {}},
        AssemblyCase{"18-byte key answer", kReadKey, STATE_WAIT_INFO, kKeyAnswer,
                     STATE_INFO_RECEIVED, kKeyAnswer},
        AssemblyCase{"after a key request a 4-byte answer is only the start of one", kReadKey,
                     STATE_WAIT_INFO, Bytes({0x82, 0x19, 0x00, 0x9B}), STATE_WAIT_INFO,
                     Bytes({0x82, 0x19, 0x00, 0x9B})},
        AssemblyCase{"idle ignores everything",
                     kReadChannel,
                     STATE_IDLE,
                     Bytes({0x80, 0x00, 0x80, 0x82, 0x19, 0x00, 0x9B}),
                     STATE_IDLE,
                     {}},
        AssemblyCase{"sending ignores everything",
                     kReadChannel,
                     STATE_SENDING,
                     Bytes({0x80, 0x00, 0x80}),
                     STATE_SENDING,
                     {}},
        AssemblyCase{"sent ignores everything",
                     kReadChannel,
                     STATE_SENT,
                     Bytes({0x82, 0x19, 0x00, 0x9B}),
                     STATE_SENT,
                     {}},
        AssemblyCase{"a received status answer is kept while more bytes come",
                     kReadChannel,
                     STATE_STATUS_RECEIVED,
                     Bytes({0x82, 0x19, 0x00, 0x9B}),
                     STATE_STATUS_RECEIVED,
                     {}},
    };
    for (const AssemblyCase& c : cases) {
        // Each case gets a protocol of its own, so half an answer from one case cannot complete in
        // the next.
        ModuleProtocol protocol = Prepared(c.request);
        protocol.SetState(c.waitState);
        Feed(protocol, c.received);
        EXPECT_EQ(protocol.State(), c.finalState) << c.what;
        // Only as many bytes as the case lists are compared. An empty list therefore checks the
        // state alone.
        EXPECT_EQ(AnswerOf(protocol, static_cast<int>(c.answer.size())), c.answer) << c.what;
    }
}

TEST(ModuleProtocol, AnswerCountsAsReceivedOnlyAtItsLastByte) {
    ModuleProtocol protocol = Prepared(kReadKey);
    protocol.SetState(STATE_WAIT_INFO);
    for (qsizetype i = 0; i < kKeyAnswer.size(); ++i) {
        // Checking before every byte shows that none of the first 17 bytes ends the wait, even
        // where the answer has passed the ordinary length of 4.
        EXPECT_EQ(protocol.State(), STATE_WAIT_INFO) << "before byte " << i;
        protocol.TakeByte(static_cast<uint8_t>(kKeyAnswer[i]));
    }
    EXPECT_EQ(protocol.State(), STATE_INFO_RECEIVED);
    // Bytes after the answer leave it as it is.
    Feed(protocol, Bytes({0x82, 0x00, 0x00, 0x82}));
    // The bytes fed last form a valid short answer of their own, 0x82 + 0 + 0 = 0x82, and still
    // must not overwrite the key that is waiting to be picked up.
    EXPECT_EQ(AnswerOf(protocol, static_cast<int>(kKeyAnswer.size())), kKeyAnswer);
}

TEST(ModuleProtocol, OddStatesStartTheAssemblyAfreshEvenStatesKeepIt) {
    // Two bytes of a status answer, then the transmit path reports a new frame written: what
    // was half assembled belongs to nothing any more.
    ModuleProtocol fresh = Prepared(kReadChannel);
    fresh.SetState(STATE_WAIT_STATUS);
    Feed(fresh, Bytes({0x80, 0x05}));
    // This step drops the two bytes already taken. Without it the next 0x80 would be checked as
    // the checksum of 80 05, where 0x85 is due, and the good answer would be lost.
    fresh.SetState(STATE_SENT);
    fresh.SetState(STATE_WAIT_STATUS);
    Feed(fresh, Bytes({0x80, 0x00, 0x80}));
    EXPECT_EQ(fresh.State(), STATE_STATUS_RECEIVED);
    // The second byte must come from the new answer, not the 05 left over from the old one.
    EXPECT_EQ(fresh.Answer()[1], 0x00);

    ModuleProtocol kept = Prepared(kReadChannel);
    kept.SetState(STATE_WAIT_STATUS);
    Feed(kept, Bytes({0x80, 0x05}));
    // Setting the waiting state again must not restart the assembly. The 0x85 that follows
    // completes 80 05; taken as a first byte it would be dropped as no header, and the wait would
    // go on.
    kept.SetState(STATE_WAIT_STATUS);
    Feed(kept, Bytes({0x85}));
    EXPECT_EQ(kept.State(), STATE_STATUS_RECEIVED);
    EXPECT_EQ(kept.Answer()[1], 0x05);
}

TEST(ModuleProtocol, WaitingStatesAreTheTwoThatAssemble) {
    // The two received states count as not waiting, so a finished answer ends the wait as much as
    // idling or sending does.
    for (int state :
         {STATE_IDLE, STATE_SENDING, STATE_SENT, STATE_STATUS_RECEIVED, STATE_INFO_RECEIVED}) {
        EXPECT_FALSE(IsWaitingState(state)) << state;
    }
    EXPECT_TRUE(IsWaitingState(STATE_WAIT_STATUS));
    EXPECT_TRUE(IsWaitingState(STATE_WAIT_INFO));
}
