// The assembly of the module's answers against whatever arrives on the line.
//
// Input: the awaited answer (status, information, the long key answer), whether a well-formed
// answer is put in, the noise before it, its value bytes, and the noise after it. The bytes are
// fed one at a time, as the window forwards them. Checked against the stream itself:
// - the wait ends at the first byte that ends a well-formed answer (its header, its bytes and
//   the sum of them all), and only there: noise alone never ends it, and no well-formed answer
//   anywhere in the noise is missed;
// - the answer buffer then holds exactly that answer, and later bytes leave it and the state as
//   they are.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Oracle.h"
#include "wireless/ModuleProtocol.h"

using fuzzing::Check;

namespace {

// The answer of length bytes that ends at stream[end], if it is well-formed.
bool EndsWellFormedAnswer(const std::vector<uint8_t>& stream, size_t end, uint8_t header,
                          int length) {
    if (end + 1 < static_cast<size_t>(length)) {
        return false;
    }
    const uint8_t* answer = stream.data() + end + 1 - length;
    uint8_t sum = 0;
    for (int i = 0; i < length - 1; ++i) {
        sum = static_cast<uint8_t>(sum + answer[i]);
    }
    return answer[0] == header && answer[length - 1] == sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const uint8_t kind = input.ConsumeIntegral<uint8_t>() % 3;
    const bool embed = input.ConsumeBool();

    // A write frame awaits a status answer, a read request an information answer; a read of
    // the key register a long one.
    ModuleProtocol protocol;
    protocol.ClearBuffers();
    const uint8_t request[] = {static_cast<uint8_t>(kind == 0 ? REG_CHANNEL : CMD_READ),
                               static_cast<uint8_t>(kind == 2 ? REG_SECURITY_KEY : REG_CHANNEL),
                               0x00};
    protocol.PrepareFrame(request, kFrameLength);
    const int waitState = kind == 0 ? STATE_WAIT_STATUS : STATE_WAIT_INFO;
    const int doneState = kind == 0 ? STATE_STATUS_RECEIVED : STATE_INFO_RECEIVED;
    const uint8_t header = kind == 0 ? ANSWER_STATUS : ANSWER_INFO;
    const int length = kind == 0 ? 3 : protocol.InfoAnswerLength();
    Check(kind == 0 || length == (kind == 2 ? kKeyFrameLength : kFrameLength),
          "an information answer of the wrong length awaited");

    std::vector<uint8_t> stream =
        input.ConsumeBytes<uint8_t>(input.ConsumeIntegralInRange<size_t>(0, 64));
    size_t embeddedEnd = 0;
    if (embed) {
        std::vector<uint8_t> answer = input.ConsumeBytes<uint8_t>(length - 2);
        answer.resize(length - 2);
        answer.insert(answer.begin(), header);
        uint8_t sum = 0;
        for (uint8_t byte : answer) {
            sum = static_cast<uint8_t>(sum + byte);
        }
        answer.push_back(sum);
        stream.insert(stream.end(), answer.begin(), answer.end());
        embeddedEnd = stream.size() - 1;
    }
    const std::vector<uint8_t> after = input.ConsumeRemainingBytes<uint8_t>();
    stream.insert(stream.end(), after.begin(), after.end());

    size_t firstWellFormed = stream.size();
    for (size_t i = 0; i < stream.size(); ++i) {
        if (EndsWellFormedAnswer(stream, i, header, length)) {
            firstWellFormed = i;
            break;
        }
    }
    Check(!embed || firstWellFormed <= embeddedEnd, "the reference missed the answer put in");

    protocol.SetState(waitState);
    size_t receivedAt = stream.size();
    for (size_t i = 0; i < stream.size(); ++i) {
        protocol.TakeByte(stream[i]);
        if (protocol.State() != waitState) {
            Check(protocol.State() == doneState, "the wait ended in a state of its own");
            receivedAt = i;
            break;
        }
    }
    Check(receivedAt >= firstWellFormed, "an answer was taken where the stream holds none");
    Check(receivedAt <= firstWellFormed, "a well-formed answer in the stream was missed");
    if (receivedAt == stream.size()) {
        return 0;
    }

    const uint8_t* found = stream.data() + receivedAt + 1 - length;
    Check(std::memcmp(protocol.Answer(), found, length) == 0,
          "the answer buffer does not hold the answer");
    std::vector<uint8_t> kept(protocol.Answer(), protocol.Answer() + kModuleBufferSize);
    for (size_t i = receivedAt + 1; i < stream.size(); ++i) {
        protocol.TakeByte(stream[i]);
    }
    Check(protocol.State() == doneState, "bytes after the answer changed the state");
    Check(std::memcmp(protocol.Answer(), kept.data(), kModuleBufferSize) == 0,
          "bytes after the answer changed the answer buffer");
    return 0;
}
