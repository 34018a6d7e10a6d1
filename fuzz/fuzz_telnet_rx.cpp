// The receive side of a network port's telnet layer against any stream a server may send.
//
// Input: one byte that seeds how the stream is cut, then the stream. Checked:
// - the stream decoded whole, byte by byte and in pieces of varying length gives the same data,
//   the same COM-PORT-OPTION messages, the same answers to the server and the same break;
// - data and messages are those an independent reading of the stream by the telnet rules
//   gives: IAC IAC is one 0xFF, commands and negotiations are removed, a subnegotiation ends at
//   IAC SE, and the stream breaks off at the start of compression, at a subnegotiation too long
//   for libtelnet, and at one that IAC and another byte than SE end.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "serial/TelnetCodec.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint8_t IAC = 255, DONT = 254, DO = 253, WONT = 252, WILL = 251, SB = 250, SE = 240;
constexpr uint8_t kComPort = 44, kCompress2 = 86;
// libtelnet's largest subnegotiation buffer.
constexpr size_t kSubnegotiationLimit = 16384;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_telnet_rx: %s\n", what);
    std::abort();
}

struct Decoded {
    Bytes data;
    std::vector<Bytes> messages;
    Bytes answers;
    bool broken = false;
};

Decoded DecodeInPieces(const uint8_t* stream, size_t size, const std::vector<size_t>& pieces) {
    TelnetCodec codec;
    Decoded out;
    size_t at = 0;
    for (size_t i = 0; at < size; ++i) {
        const size_t length = i < pieces.size() ? std::min(pieces[i], size - at) : size - at;
        codec.Receive(stream + at, length, out.data, out.answers);
        for (Bytes& message : codec.TakeComPortMessages()) {
            out.messages.push_back(std::move(message));
        }
        at += length;
    }
    out.broken = codec.Broken();
    return out;
}

// The telnet rules read position by position, as RFC 854 writes them and libtelnet keeps them.
Decoded Reference(const uint8_t* stream, size_t size) {
    enum class State { Data, Iac, Negotiation, SbOption, SbData, SbIac };
    Decoded out;
    State state = State::Data;
    uint8_t option = 0;
    Bytes buffer;
    auto endSubnegotiation = [&] {
        if (option == kCompress2) {
            out.broken = true;
        } else if (option == kComPort) {
            out.messages.push_back(buffer);
        }
    };
    auto command = [&](uint8_t byte) {
        if (byte == IAC) {
            out.data.push_back(IAC);
            state = State::Data;
        } else if (byte == WILL || byte == WONT || byte == DO || byte == DONT) {
            state = State::Negotiation;
        } else if (byte == SB) {
            state = State::SbOption;
        } else {
            state = State::Data;  // a command
        }
    };
    auto buffered = [&](uint8_t byte) {
        if (buffer.size() == kSubnegotiationLimit) {
            out.broken = true;
            return;
        }
        buffer.push_back(byte);
        state = State::SbData;
    };
    for (size_t i = 0; i < size && !out.broken; ++i) {
        const uint8_t byte = stream[i];
        switch (state) {
            case State::Data:
                if (byte == IAC) {
                    state = State::Iac;
                } else {
                    out.data.push_back(byte);
                }
                break;
            case State::Iac:
                command(byte);
                break;
            case State::Negotiation:
                state = State::Data;
                break;
            case State::SbOption:
                option = byte;
                buffer.clear();
                state = State::SbData;
                break;
            case State::SbData:
                if (byte == IAC) {
                    state = State::SbIac;
                } else {
                    buffered(byte);
                }
                break;
            case State::SbIac:
                if (byte == SE) {
                    endSubnegotiation();
                    state = State::Data;
                } else if (byte == IAC) {
                    buffered(IAC);
                } else {
                    out.broken = true;
                }
                break;
        }
    }
    return out;
}

void ExpectSame(const Decoded& a, const Decoded& b, const char* what) {
    if (a.data != b.data || a.messages != b.messages || a.broken != b.broken) {
        Fail(what);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
    if (size == 0) {
        return 0;
    }
    uint32_t seed = input[0];
    const uint8_t* stream = input + 1;
    const size_t length = size - 1;

    std::vector<size_t> pieces;
    for (size_t covered = 0; covered < length;) {
        seed = seed * 1103515245u + 12345u;
        const size_t piece = 1 + (seed >> 16) % 9;
        pieces.push_back(piece);
        covered += piece;
    }
    const Decoded whole = DecodeInPieces(stream, length, {});
    const Decoded split = DecodeInPieces(stream, length, pieces);
    const Decoded bytewise = DecodeInPieces(stream, length, std::vector<size_t>(length, 1));
    ExpectSame(whole, split, "pieces differ from the whole stream");
    ExpectSame(whole, bytewise, "byte by byte differs from the whole stream");
    if (whole.answers != split.answers || whole.answers != bytewise.answers) {
        Fail("the answers to the server depend on how the stream was cut");
    }
    ExpectSame(whole, Reference(stream, length), "the telnet rules read the stream otherwise");
    return 0;
}
