// The opening of an RFC 2217 port against any server and any passage of time: the handshake fed
// the server's stream in pieces, with time going on between them, on a clock of the target's
// own and with a small cap on early data so that the cap is reached.
//
// Input: the line settings asked for and the cap (two bytes), then steps: a step byte whose top
// bit says "time passes" (the rest in units of 40 ms, then the handshake is told nothing came)
// and otherwise "a piece arrives" (the rest its length, the piece following, read 1 ms later).
// Checked:
// - it never runs past its deadline, the deadline is never further than the answer time limit,
//   and it runs no longer than one limit for the negotiation and one for each setting;
// - while it runs, it keeps no more early data than the cap, and fails for early data only
//   beyond the cap; what it keeps is exactly the data bytes of the stream it was given;
// - it succeeds only when the server answered each setting with the value asked for, and fails
//   with a changed setting only when the server answered one with another value; a stream the
//   telnet layer breaks off ends it with a protocol error.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Oracle.h"
#include "serial/ComPortOption.h"
#include "serial/NetworkTimeLimits.h"
#include "serial/Rfc2217Handshake.h"
#include "serial/TelnetCodec.h"

using fuzzing::Check;

namespace {

using Bytes = std::vector<uint8_t>;
using namespace std::chrono_literals;
namespace cpo = com_port_option;

PortSettings SettingsOf(uint8_t choice) {
    static const uint32_t kRates[] = {300, 9600, 115200, 0x1C2FF, 921600, 0xFFFFFFFF};
    return PortSettings{1, static_cast<uint8_t>(5 + choice % 4),
                        static_cast<uint8_t>((choice >> 2) % 5),
                        static_cast<uint8_t>((choice >> 5) % 3), kRates[(choice >> 2) % 6]};
}

// What an independent telnet codec makes of the same pieces: the data and the COM-PORT-OPTION
// messages, up to where it broke off.
struct Reference {
    TelnetCodec codec;
    Bytes data;
    std::vector<Bytes> messages;

    void Receive(const Bytes& piece) {
        Bytes wire;
        codec.Receive(piece.data(), piece.size(), data, wire);
        for (Bytes& message : codec.TakeComPortMessages()) {
            messages.push_back(std::move(message));
        }
    }
    // Whether some answer to command carries value (same), or another value (!same).
    bool Answered(const cpo::Request& request, bool same) const {
        for (const Bytes& message : messages) {
            if (cpo::AnsweredCommand(message) == request.command &&
                (Bytes(message.begin() + 1, message.end()) == request.value) == same) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
    FuzzedDataProvider fuzz(input, size);
    const PortSettings settings = SettingsOf(fuzz.ConsumeIntegral<uint8_t>());
    const size_t cap = fuzz.ConsumeIntegralInRange<size_t>(0, 300);
    const auto limit = network_time_limits::kAnswer;

    TelnetCodec codec;
    Bytes wire;
    const Rfc2217Handshake::TimePoint start{};
    Rfc2217Handshake handshake(codec, settings, start, wire, cap);
    Reference reference;
    auto now = start;
    size_t largestPiece = 0;
    while (handshake.Running() && fuzz.remaining_bytes() > 0) {
        const uint8_t step = fuzz.ConsumeIntegral<uint8_t>();
        if (step & 0x80) {
            now += (step & 0x7F) * 40ms;
            handshake.Wait(now);
        } else {
            const Bytes piece = fuzz.ConsumeBytes<uint8_t>(step);
            now += 1ms;
            largestPiece = std::max(largestPiece, piece.size());
            reference.Receive(piece);
            handshake.Receive(piece.data(), piece.size(), now, wire);
        }
        if (handshake.Running()) {
            Check(now < handshake.Deadline(), "runs past its deadline");
            Check(handshake.Deadline() <= now + limit, "a deadline beyond the time limit");
            Check(now - start < 5 * limit, "runs longer than its steps' limits together");
            Check(handshake.EarlyDataSize() <= cap, "keeps more early data than the cap");
        }
    }

    PortError error;
    if (!handshake.Succeeded() && !handshake.Running()) {
        handshake.Report(error);
    }
    const size_t early = handshake.EarlyDataSize();
    Check(early <= cap + largestPiece, "early data beyond the cap and one piece");
    Check(handshake.TakeEarlyData() == reference.data, "early data differ from the stream's");
    Check(error.kind != PortError::Kind::DataBeforeNegotiation || early > cap,
          "fails for early data within the cap");
    const std::vector<cpo::Request> requests = cpo::SettingRequests(settings);
    if (handshake.Succeeded()) {
        for (const cpo::Request& request : requests) {
            Check(reference.Answered(request, true), "succeeds without an answer to a setting");
        }
        Check(!reference.codec.Broken(), "succeeds on a broken stream");
    }
    if (error.kind == PortError::Kind::SettingChanged) {
        bool other = false;
        for (const cpo::Request& request : requests) {
            other = other || reference.Answered(request, false);
        }
        Check(other, "a changed setting that no answer changed");
    }
    Check((error.kind == PortError::Kind::ProtocolError) == reference.codec.Broken(),
          "a protocol error is where the telnet layer breaks off, and only there");
    return 0;
}
