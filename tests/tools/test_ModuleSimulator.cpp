// The simulated module's behaviour on a clock of the test's own: frames taken out of the byte
// stream, answers, echoes, and every fault switch.

#include <gtest/gtest.h>

#include <QByteArray>
#include <vector>

#include "ModuleSimulator.h"
#include "support/ByteList.h"

using testing_support::Bytes;

namespace {

const QByteArray kEnableCode = Bytes({0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6, 0x07, 0x18});
// The last byte of a frame is the sum of the others modulo 256: 16 + 80 + 00 = 96. Answers follow
// the same rule, as in 82 + 0F + 00 = 91.
const QByteArray kStatusOn = Bytes({0x16, 0x80, 0x00, 0x96});
const QByteArray kStatusOk = Bytes({0x80, 0x00, 0x80});
const QByteArray kReadChannel = Bytes({0x1F, 0x11, 0x00, 0x30});
const QByteArray kChannelDefault = Bytes({0x82, 0x0F, 0x00, 0x91});

// Gives the module a code known to the tests. It starts locked, so most tests send kEnableCode
// first.
SimulatorOptions Options() {
    SimulatorOptions options;
    options.enableCode.assign(kEnableCode.begin(), kEnableCode.end());
    return options;
}

// Wraps the simulator with QByteArray in and out. Time is whatever the caller passes as nowMs, so
// delays are tested without sleeping.
class Module {
public:
    explicit Module(const SimulatorOptions& options = Options()) : m_sim(options) {}

    // Sends bytes at nowMs and returns what is due by then.
    QByteArray Send(const QByteArray& bytes, int64_t nowMs = 0) {
        m_sim.Feed(reinterpret_cast<const uint8_t*>(bytes.constData()),
                   static_cast<size_t>(bytes.size()), nowMs);
        // Output that is delayed or held back is not in the result; a later Due() fetches it.
        return Due(nowMs);
    }
    QByteArray Due(int64_t nowMs) {
        const std::vector<uint8_t> due = m_sim.TakeDue(nowMs);
        return QByteArray(reinterpret_cast<const char*>(due.data()),
                          static_cast<qsizetype>(due.size()));
    }
    QByteArray RegisterValue(uint8_t code) const {
        const std::vector<uint8_t>& value = m_sim.Register(code);
        return QByteArray(reinterpret_cast<const char*>(value.data()),
                          static_cast<qsizetype>(value.size()));
    }
    ModuleSimulator& Sim() { return m_sim; }

private:
    ModuleSimulator m_sim;
};

// Builds the 18 bytes of a key write: 31, the 16 key bytes and the checksum.
QByteArray KeyFrame(const QByteArray& key) {
    QByteArray frame = Bytes({0x31}) + key;
    uint8_t sum = 0;
    for (char byte : frame) {
        // The cast to uint8_t comes first because char may be signed, and the outer one keeps the
        // sum modulo 256.
        sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(byte));
    }
    return frame + QByteArray(1, static_cast<char>(sum));
}

}  // namespace

TEST(ModuleSimulator, LockedModuleIgnoresFramesAndEchoesData) {
    Module module;
    // A well-formed frame sent to a locked module vanishes: it is neither answered nor echoed. The
    // register check below shows that it was not carried out either.
    EXPECT_EQ(module.Send(kReadChannel), QByteArray());
    EXPECT_EQ(module.Send(kStatusOn), QByteArray());
    EXPECT_FALSE(module.Sim().Unlocked());
    EXPECT_EQ(module.RegisterValue(0x16), Bytes({0x00, 0x00}));
    EXPECT_EQ(module.Send("hello\r\n"), QByteArray("hello\r\n"));
    // The wrong code is data like any other.
    EXPECT_EQ(module.Send(Bytes({0xA1, 0xB2, 0x00})), Bytes({0xA1, 0xB2, 0x00}));
    EXPECT_FALSE(module.Sim().Unlocked());
}

TEST(ModuleSimulator, AnswersAfterTheEnableCode) {
    struct Step {
        QByteArray sent;
        QByteArray answered;
        const char* what;
    };
    // The steps share one module and build on each other, so their order matters. The channel
    // written as 19 in the third step returns in the fifth as 82 19 00 9B, and the status answers
    // appear from the fourth step on, which switches them on. The frame with checksum 2B instead
    // of 2A comes back unchanged as data.
    const Step steps[] = {
        {kEnableCode, {}, "the enable code is taken silently"},
        {kReadChannel, kChannelDefault, "status return off: the information answer alone"},
        {Bytes({0x11, 0x19, 0x00, 0x2A}), {}, "a write without status return is not answered"},
        {kStatusOn, kStatusOk, "switching status return on is answered"},
        {kReadChannel, kStatusOk + Bytes({0x82, 0x19, 0x00, 0x9B}), "both answers back to back"},
        {Bytes({0x12, 0x34, 0x12, 0x58}), kStatusOk, "a 16-bit write, low byte first"},
        {Bytes({0x1F, 0x12, 0x00, 0x31}), kStatusOk + Bytes({0x82, 0x34, 0x12, 0xC8}), "read"},
        {Bytes({0x1F, 0x1E, 0x00, 0x3D}), Bytes({0x80, 0x01, 0x81}), "FLASH Save is no read"},
        {Bytes({0x11, 0x19, 0x00, 0x2B}), Bytes({0x11, 0x19, 0x00, 0x2B}), "bad checksum: data"},
        {Bytes({0x41, 0x1F, 0x11, 0x00, 0x30, 0x42}),
         Bytes({0x41}) + kStatusOk + Bytes({0x82, 0x19, 0x00, 0x9B, 0x42}), "a frame among data"},
    };
    Module module;
    int64_t now = 0;
    for (const Step& step : steps) {
        // Whatever is held back as the start of a frame is data once the line goes quiet.
        QByteArray out = module.Send(step.sent, now);
        out += module.Due(now + ModuleSimulator::kIncompleteFrameMs);
        EXPECT_EQ(out.toHex(' '), step.answered.toHex(' ')) << step.what;
        now += 1000;
    }
    EXPECT_TRUE(module.Sim().Unlocked());
    EXPECT_EQ(module.RegisterValue(0x11), Bytes({0x19, 0x00}));
    EXPECT_EQ(module.RegisterValue(0x12), Bytes({0x34, 0x12}));
}

TEST(ModuleSimulator, KeyWrittenAndReadInFrameOrder) {
    QByteArray key;
    for (int i = 0; i < 16; ++i) {
        // Gives 00 11 22 up to FF, as 0x10 * i + i is 0x11 * i. No two bytes are equal, so a
        // reversed or shifted key cannot pass.
        key.append(static_cast<char>(0x10 * (i % 16) + i));
    }
    Module module;
    module.Send(kEnableCode + kStatusOn);
    EXPECT_EQ(module.Send(KeyFrame(key)), kStatusOk);
    EXPECT_EQ(module.RegisterValue(0x31), key);
    const QByteArray answer = module.Send(Bytes({0x1F, 0x31, 0x00, 0x50}));
    // Three status bytes come before 18 bytes of information: the header 82, 16 key bytes and the
    // checksum at index 20.
    ASSERT_EQ(answer.size(), 3 + 18);
    EXPECT_EQ(answer.mid(3, 17), Bytes({0x82}) + key);
    uint8_t sum = 0;
    for (char byte : answer.mid(3, 17)) {
        sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(byte));
    }
    EXPECT_EQ(static_cast<uint8_t>(answer[20]), sum);
}

TEST(ModuleSimulator, AFrameBegunIsHeldUntilCompleteOrTheLineGoesQuiet) {
    Module module;
    module.Send(kEnableCode);
    EXPECT_EQ(module.Send(kReadChannel.left(2), 0), QByteArray());
    EXPECT_EQ(module.Due(100), QByteArray());
    // The two halves arrive 200 ms apart and still make one frame. The empty result at 100 shows
    // that the first half was not released as data meanwhile.
    EXPECT_EQ(module.Send(kReadChannel.mid(2), 200), kChannelDefault);

    // "01" typed in ASCII: '0' (0x30) and '1' (0x31) begin frames; with nothing after them they
    // are data once the line has been quiet long enough.
    EXPECT_EQ(module.Send("01", 1000), QByteArray());
    // NextDueMs() counts the held bytes too, so a caller sleeping until then wakes in time to
    // release them. With nothing outstanding it is -1.
    EXPECT_EQ(module.Sim().NextDueMs(), 1000 + ModuleSimulator::kIncompleteFrameMs);
    EXPECT_EQ(module.Due(1000 + ModuleSimulator::kIncompleteFrameMs - 1), QByteArray());
    EXPECT_EQ(module.Due(1000 + ModuleSimulator::kIncompleteFrameMs), QByteArray("01"));
    EXPECT_EQ(module.Sim().NextDueMs(), -1);
}

TEST(ModuleSimulator, FaultSwitches) {
    struct Case {
        const char* what;
        void (*set)(SimulatorOptions&);
        QByteArray statusOnAnswered;  // the answer to 16 80 00 96
        QByteArray readAnswered;      // then the answer to the read of the channel
    };
    // A status other than 00 suppresses the information answer, hence 80 05 85 alone for the read.
    // With two corrupt checksums, the answer to the write uses up the first (81 instead of 80) and
    // the status of the read the second, so the channel value comes out right.
    const Case cases[] = {
        {"no fault", [](SimulatorOptions&) {}, kStatusOk, kStatusOk + kChannelDefault},
        {"status code 05, no information", [](SimulatorOptions& o) { o.statusCode = 0x05; },
         Bytes({0x80, 0x05, 0x85}), Bytes({0x80, 0x05, 0x85})},
        {"answers dropped", [](SimulatorOptions& o) { o.dropAnswers = true; }, {}, {}},
        {"the next two checksums are wrong, the third is right",
         [](SimulatorOptions& o) { o.corruptChecksums = 2; }, Bytes({0x80, 0x00, 0x81}),
         Bytes({0x80, 0x00, 0x81}) + kChannelDefault},
    };
    for (const Case& c : cases) {
        SimulatorOptions options = Options();
        c.set(options);
        Module module(options);
        // The enable code is taken without an answer, so it uses up none of the corrupt checksums.
        module.Send(kEnableCode);
        EXPECT_EQ(module.Send(kStatusOn).toHex(' '), c.statusOnAnswered.toHex(' ')) << c.what;
        EXPECT_EQ(module.Send(kReadChannel).toHex(' '), c.readAnswered.toHex(' ')) << c.what;
        // Whatever the answer, the write was carried out.
        EXPECT_EQ(module.RegisterValue(0x16), Bytes({0x80, 0x00})) << c.what;
    }
}

TEST(ModuleSimulator, DelayedSplitAndNoisyAnswers) {
    SimulatorOptions options = Options();
    options.delayMs = 100;
    options.splitGapMs = 10;
    options.noiseBytes = 3;
    Module module(options);
    module.Send(kEnableCode);
    EXPECT_EQ(module.Send(kReadChannel, 0), QByteArray());
    EXPECT_EQ(module.Due(99), QByteArray());
    QByteArray out;
    // Three noise bytes and four answer bytes, 10 ms apart from 100 on, put the seventh at 160.
    for (int64_t t = 100; t <= 160; t += 10) {
        const QByteArray due = module.Due(t);
        EXPECT_EQ(due.size(), 1) << t;  // one byte every 10 ms
        out += due;
    }
    EXPECT_EQ(module.Sim().NextDueMs(), -1);
    ASSERT_EQ(out.size(), 7);
    EXPECT_EQ(out.right(4), kChannelDefault);
    // The noise must not contain 80 or 82, the bytes that begin an answer, or it could be mistaken
    // for one.
    for (char byte : out.left(3)) {
        EXPECT_NE(static_cast<uint8_t>(byte), 0x80);
        EXPECT_NE(static_cast<uint8_t>(byte), 0x82);
    }
    // An echo never overtakes an answer still to come.
    module.Send(kReadChannel, 200);
    // The answer to the frame sent at 200 is not due before 300, so the x has to queue behind it
    // although it needs no delay itself.
    EXPECT_EQ(module.Send("x", 200), QByteArray());
    QByteArray later;
    for (int64_t t = 300; t <= 400; t += 10) {
        later += module.Due(t);
    }
    // Noise comes first in this output, so the comparison is made from the end: four answer bytes,
    // then the echo.
    EXPECT_EQ(later.right(5), kChannelDefault + "x");
}

TEST(ModuleSimulator, StateTextListsEveryRegister) {
    Module module;
    module.Send(kEnableCode + Bytes({0x12, 0x34, 0x12, 0x58}));
    const std::string state = module.Sim().StateText();
    // rfind() with position 0 can match at the start alone, so this is a starts-with test.
    // Register 12 shows the bytes as they were sent, 34 before 12.
    EXPECT_EQ(state.rfind("unlocked 10=03 00 11=0F 00 12=34 12 13=FF FF", 0), 0u) << state;
    EXPECT_NE(state.find(" 31=01 23 45 67 89 AB CD EF FE DC BA 98 76 54 32 10"), std::string::npos)
        << state;
}
