// Answers that arrive right behind noise holding a header byte: the bytes a stray header took in
// may hold the start of the real answer, which must still be found. Found by fuzz_module_protocol.

#include <gtest/gtest.h>

#include <QByteArray>

#include "support/ByteList.h"
#include "wireless/ModuleProtocol.h"

using testing_support::Bytes;

namespace {

struct NoiseCase {
    const char* what;
    uint8_t readRegister;  // 0: a write frame, which awaits a status answer
    QByteArray received;
    QByteArray answer;  // empty: no answer in the bytes
};

TEST(ModuleAnswerNoise, AGoodAnswerBehindAStrayHeaderIsFound) {
    QByteArray keyAnswer = Bytes({0x82});
    for (int i = 0; i < kKeyLength; ++i) {
        keyAnswer.append(static_cast<char>(i));
    }
    keyAnswer.append(static_cast<char>(0x82 + 120));  // 0x82 + 0 + 1 + ... + 15
    const NoiseCase cases[] = {
        {"status answer behind 80 01", 0, Bytes({0x80, 0x01, 0x80, 0x00, 0x80}),
         Bytes({0x80, 0x00, 0x80})},
        {"failure status behind a broken one", 0, Bytes({0x80, 0x05, 0x80, 0x05, 0x85}),
         Bytes({0x80, 0x05, 0x85})},
        {"information answer behind a doubled header", REG_CHANNEL,
         Bytes({0x82, 0x82, 0x19, 0x00, 0x9B}), Bytes({0x82, 0x19, 0x00, 0x9B})},
        {"information answer starting on the last byte of a bad one", REG_CHANNEL,
         Bytes({0x82, 0x11, 0x22, 0x82, 0x19, 0x00, 0x9B}), Bytes({0x82, 0x19, 0x00, 0x9B})},
        {"key answer behind a stray header", REG_SECURITY_KEY, Bytes({0x82, 0x07}) + keyAnswer,
         keyAnswer},
        {"headers alone are no answer",
         REG_CHANNEL,
         Bytes({0x82, 0x82, 0x82, 0x82, 0x82, 0x82, 0x82}),
         {}},
        {"a broken answer with no header inside keeps waiting",
         0,
         Bytes({0x80, 0x01, 0x02, 0x03}),
         {}},
    };
    for (const NoiseCase& c : cases) {
        SCOPED_TRACE(c.what);
        ModuleProtocol protocol;
        protocol.ClearBuffers();
        const uint8_t frame[] = {c.readRegister != 0 ? CMD_READ : REG_CHANNEL,
                                 c.readRegister != 0 ? c.readRegister : uint8_t{0x05}, 0x00};
        protocol.PrepareFrame(frame, kFrameLength);
        const int wait = c.readRegister != 0 ? STATE_WAIT_INFO : STATE_WAIT_STATUS;
        protocol.SetState(wait);
        for (char byte : c.received) {
            protocol.TakeByte(static_cast<uint8_t>(byte));
        }
        if (c.answer.isEmpty()) {
            EXPECT_EQ(protocol.State(), wait);
            continue;
        }
        EXPECT_EQ(protocol.State(), wait + 1);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(protocol.Answer()), c.answer.size()),
                  c.answer);
    }
}

}  // namespace
