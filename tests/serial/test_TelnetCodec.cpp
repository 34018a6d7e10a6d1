// The receive side of the telnet layer: wherever reads split the server's stream, every data
// byte comes out exactly once, in order, and nothing else does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "serial/TelnetCodec.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint8_t IAC = 255, DONT = 254, DO = 253, WONT = 252, WILL = 251, SB = 250, GA = 249,
                  AYT = 246, BRK = 243, DM = 242, NOP = 241, SE = 240, EOR = 239;
constexpr uint8_t kComPort = 44, kTtype = 24, kEcho = 1, kBinary = 0, kSga = 3;

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// A server's stream with every kind of thing a read can cut through, and what of it is data.
struct Stream {
    Bytes wire;
    Bytes data;
    std::vector<Bytes> comPort;  // COM-PORT-OPTION payloads
};

Stream MixedStream() {
    Stream s;
    auto data = [&](const Bytes& bytes) {
        s.wire.insert(s.wire.end(), bytes.begin(), bytes.end());
        s.data.insert(s.data.end(), bytes.begin(), bytes.end());
    };
    auto other = [&](const Bytes& bytes) {
        s.wire.insert(s.wire.end(), bytes.begin(), bytes.end());
    };
    auto comPort = [&](const Bytes& payload, const Bytes& escaped) {
        other(Concat({{IAC, SB, kComPort}, escaped, {IAC, SE}}));
        s.comPort.push_back(payload);
    };
    data({'A', 'B'});
    other({IAC, WILL, kSga});              // libtelnet answers DO SGA
    data({0x00, '\r', '\n', '\r', 0x00});  // binary: CR and NUL stay as they are
    other({IAC, IAC});
    s.data.push_back(0xFF);
    other({IAC, NOP});
    comPort({106, 0x60}, {106, 0x60});  // NOTIFY-LINESTATE
    data({'x'});
    comPort({107, 0xFF, 0x10}, {107, IAC, IAC, 0x10});  // NOTIFY-MODEMSTATE with an escaped 0xFF
    other({IAC, GA, IAC, BRK, IAC, DM, IAC, AYT, IAC, EOR});
    other({IAC, IAC, IAC, IAC, IAC, IAC});  // a run of 0xFF
    s.data.insert(s.data.end(), {0xFF, 0xFF, 0xFF});
    other({IAC, DO, 99});  // an option nobody takes: libtelnet says WONT
    comPort({101, 0x00, 0x01, 0xC2, 0x00}, {101, 0x00, 0x01, 0xC2, 0x00});  // SET-BAUDRATE answer
    other({IAC, SB, kTtype, 1, IAC, SE});  // another option's subnegotiation
    data({0xFE, 0xFD, 0xFB, 0xFA, 0xF0});  // command codes as plain data
    other({IAC, WONT, kEcho, IAC, DONT, kEcho});
    other({IAC, SB, kComPort, 103, 3, IAC, SE});
    s.comPort.push_back({103, 3});
    data({'y'});
    other({IAC, SB, kComPort, IAC, SE});  // an empty one
    s.comPort.push_back({});
    other({IAC, IAC});
    s.data.push_back(0xFF);
    return s;
}

struct Result {
    Bytes data;
    Bytes answers;
    std::vector<Bytes> comPort;
    bool broken;
};

// Feeds wire in pieces that end at the given offsets.
Result Decode(const Bytes& wire, const std::vector<size_t>& cuts) {
    TelnetCodec codec;
    Result result;
    size_t from = 0;
    std::vector<size_t> ends = cuts;
    ends.push_back(wire.size());
    for (size_t to : ends) {
        codec.Receive(wire.data() + from, to - from, result.data, result.answers);
        for (Bytes& message : codec.TakeComPortMessages()) {
            result.comPort.push_back(std::move(message));
        }
        from = to;
    }
    result.broken = codec.Broken();
    return result;
}

void ExpectSame(const Result& got, const Result& whole, const std::string& where) {
    EXPECT_EQ(got.data, whole.data) << where;
    EXPECT_EQ(got.answers, whole.answers) << where;
    EXPECT_EQ(got.comPort, whole.comPort) << where;
    EXPECT_EQ(got.broken, whole.broken) << where;
}

TEST(TelnetCodecReceive, WholeStreamGivesTheDataAndTheComPortMessages) {
    const Stream s = MixedStream();
    const Result whole = Decode(s.wire, {});
    EXPECT_EQ(whole.data, s.data);
    EXPECT_EQ(whole.comPort, s.comPort);
    EXPECT_FALSE(whole.broken);
    // libtelnet's own answers: DO SGA for the offered go-ahead suppression, WONT for option 99.
    EXPECT_EQ(whole.answers, Bytes({IAC, DO, kSga, IAC, WONT, 99}));
}

TEST(TelnetCodecReceive, EverySplitPointGivesTheSame) {
    const Stream s = MixedStream();
    const Result whole = Decode(s.wire, {});
    for (size_t cut = 0; cut <= s.wire.size(); ++cut) {
        ExpectSame(Decode(s.wire, {cut}), whole, "cut at " + std::to_string(cut));
    }
}

TEST(TelnetCodecReceive, EveryPairOfSplitPointsGivesTheSame) {
    const Stream s = MixedStream();
    const Result whole = Decode(s.wire, {});
    for (size_t first = 0; first <= s.wire.size(); ++first) {
        for (size_t second = first; second <= s.wire.size(); ++second) {
            ExpectSame(Decode(s.wire, {first, second}), whole,
                       "cuts at " + std::to_string(first) + ", " + std::to_string(second));
            if (HasFailure()) {
                return;
            }
        }
    }
}

TEST(TelnetCodecReceive, ByteByByteGivesTheSame) {
    const Stream s = MixedStream();
    std::vector<size_t> cuts;
    for (size_t i = 1; i < s.wire.size(); ++i) {
        cuts.push_back(i);
    }
    ExpectSame(Decode(s.wire, cuts), Decode(s.wire, {}), "byte by byte");
}

TEST(TelnetCodecReceive, CompressionNeverAskedForBreaksTheStreamOff) {
    // After the start marker libtelnet would inflate what follows: nothing of it is data.
    const Bytes wire = Concat({{'o', 'k', IAC, SB, 86, IAC, SE}, {'z', 'l', 'i', 'b', IAC, IAC}});
    for (size_t cut = 0; cut <= wire.size(); ++cut) {
        const Result result = Decode(wire, {cut});
        EXPECT_EQ(result.data, Bytes({'o', 'k'})) << cut;
        EXPECT_TRUE(result.broken) << cut;
    }
}

TEST(TelnetCodecReceive, AnOverlongSubnegotiationBreaksTheStreamOffInsteadOfLeakingIntoData) {
    Bytes wire = {'o', 'k', IAC, SB, kComPort, 107};
    wire.insert(wire.end(), 20000, 'm');
    wire.insert(wire.end(), {IAC, SE, 'd'});
    for (size_t cut : {size_t{0}, size_t{3}, size_t{10000}, size_t{16390}, wire.size() - 1}) {
        const Result result = Decode(wire, {cut});
        EXPECT_EQ(result.data, Bytes({'o', 'k'})) << cut;
        EXPECT_TRUE(result.broken) << cut;
        EXPECT_TRUE(result.comPort.empty()) << cut;
    }
}

TEST(TelnetCodecReceive, ASubnegotiationEndedWithoutIacSeBreaksTheStreamOff) {
    // libtelnet would end it at the IAC and read the byte after it as a command, and after some
    // options lose the data byte that follows. Whatever the cuts, the data before it is all.
    for (const uint8_t option : {kComPort, uint8_t{39}}) {
        const Bytes wire = {'a', IAC, SB, option, 0, 1, IAC, 'U', 'b', IAC, 0x00, 'c'};
        for (size_t cut = 0; cut <= wire.size(); ++cut) {
            const Result result = Decode(wire, {cut});
            EXPECT_EQ(result.data, Bytes({'a'})) << int(option) << ", cut at " << cut;
            EXPECT_TRUE(result.broken) << cut;
            EXPECT_TRUE(result.comPort.empty()) << cut;
        }
    }
}

TEST(TelnetCodecReceive, OtherOptionsAnsweredOutOfTurnAreReadOn) {
    // A WILL to a DONT never sent, a malformed subnegotiation of another option that still ends
    // with IAC SE: libtelnet warns and reads on, and so does the codec.
    const Bytes wire = {'a', IAC, WONT, 0,   'b', IAC, SB,  39, 9,  9,
                        IAC, SE,  'c',  IAC, SB,  93,  IAC, SE, 'd'};
    for (size_t cut = 0; cut <= wire.size(); ++cut) {
        const Result result = Decode(wire, {cut});
        EXPECT_EQ(result.data, Bytes({'a', 'b', 'c', 'd'})) << cut;
        EXPECT_FALSE(result.broken) << cut;
    }
}

TEST(TelnetCodecSend, DoublesEvery0xFFAndLeavesEveryOtherByte) {
    Bytes all;
    for (int value = 0; value < 256; ++value) {
        all.push_back(static_cast<uint8_t>(value));
    }
    all.insert(all.end(), {0xFF, 0xFF, 0xFF, 0x00, 0xFF});
    TelnetCodec codec;
    Bytes wire;
    codec.Send(all.data(), all.size(), wire);
    Bytes expected;
    for (uint8_t byte : all) {
        expected.push_back(byte);
        if (byte == 0xFF) {
            expected.push_back(0xFF);
        }
    }
    EXPECT_EQ(wire, expected);
    // And back again.
    const Result back = Decode(wire, {});
    EXPECT_EQ(back.data, all);
}

TEST(TelnetCodecNegotiation, RequestsAreAcceptedOrRefusedAsTheServerAnswers) {
    TelnetCodec codec;
    Bytes wire;
    codec.Request(TelnetCodec::kWill, kComPort, wire);
    codec.Request(TelnetCodec::kDo, kBinary, wire);
    codec.Request(TelnetCodec::kWill, kBinary, wire);
    EXPECT_EQ(wire, Bytes({IAC, WILL, kComPort, IAC, DO, kBinary, IAC, WILL, kBinary}));
    // Not answered yet: neither in force nor refused.
    EXPECT_FALSE(codec.LocalEnabled(kComPort));
    EXPECT_FALSE(codec.Refused(TelnetCodec::kWill, kComPort));
    EXPECT_FALSE(codec.Refused(TelnetCodec::kDo, kBinary));

    const Bytes answers = {IAC, DO, kComPort, IAC, WILL, kBinary, IAC, DONT, kBinary};
    Bytes data, replies;
    codec.Receive(answers.data(), answers.size(), data, replies);
    EXPECT_TRUE(data.empty());
    EXPECT_TRUE(replies.empty());  // answers to requests are not answered again
    EXPECT_TRUE(codec.LocalEnabled(kComPort));
    EXPECT_TRUE(codec.RemoteEnabled(kBinary));
    EXPECT_FALSE(codec.LocalEnabled(kBinary));
    EXPECT_FALSE(codec.Refused(TelnetCodec::kWill, kComPort));
    EXPECT_FALSE(codec.Refused(TelnetCodec::kDo, kBinary));
    EXPECT_TRUE(codec.Refused(TelnetCodec::kWill, kBinary));
    EXPECT_TRUE(codec.Refused(TelnetCodec::kWill, kBinary));  // asking twice changes nothing
}

TEST(TelnetCodecNegotiation, TheServersOffersAreTakenOrDeclinedByTheOptionTable) {
    TelnetCodec codec;
    // ser2net's opening: WILL SGA, DO SGA, WILL ECHO, DONT ECHO, DO BINARY, WILL BINARY, DO 44.
    const Bytes opening = {IAC,     WILL,  kSga, IAC,     DO,    kSga, IAC,
                           WILL,    kEcho, IAC,  DONT,    kEcho, IAC,  DO,
                           kBinary, IAC,   WILL, kBinary, IAC,   DO,   kComPort};
    Bytes data, replies;
    codec.Receive(opening.data(), opening.size(), data, replies);
    EXPECT_EQ(replies, Bytes({IAC, DO, kSga, IAC, WILL, kSga, IAC, DONT, kEcho, IAC, WILL, kBinary,
                              IAC, DO, kBinary, IAC, WILL, kComPort}));
    EXPECT_TRUE(codec.LocalEnabled(kBinary));
    EXPECT_TRUE(codec.RemoteEnabled(kBinary));
    EXPECT_TRUE(codec.LocalEnabled(kComPort));
    EXPECT_FALSE(codec.RemoteEnabled(kEcho));
    // Requests of what is already in force send nothing.
    Bytes wire;
    codec.Request(TelnetCodec::kWill, kComPort, wire);
    codec.Request(TelnetCodec::kDo, kBinary, wire);
    EXPECT_TRUE(wire.empty());
}

TEST(TelnetCodecSubnegotiation, PayloadIsFramedAndEscaped) {
    TelnetCodec codec;
    Bytes wire;
    codec.Subnegotiate(kComPort, {1, 0x00, 0x00, 0xFF, 0xFF}, wire);
    EXPECT_EQ(wire, Bytes({IAC, SB, kComPort, 1, 0x00, 0x00, IAC, IAC, IAC, IAC, IAC, SE}));
}

}  // namespace
