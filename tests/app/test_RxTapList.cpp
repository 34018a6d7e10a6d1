// The receive taps' list: every tap gets every block in its order (the session log first), a tap
// removed during a delivery gets no more, and one tap without room holds back the block for all.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/RxTapList.h"

namespace {

class RecordingTap : public RxTap {
public:
    RecordingTap(std::string name, std::vector<std::string>& calls)
        : m_name(std::move(name)), m_calls(calls) {}
    void OnReceived(const QByteArray& bytes, const QDateTime&) override {
        m_calls.push_back(m_name + ":" + bytes.toStdString());
        if (m_onReceived) {
            m_onReceived();
        }
    }
    bool HasRoomFor(int count) const override { return count <= m_room; }

    int m_room = 1 << 20;
    std::function<void()> m_onReceived;

private:
    std::string m_name;
    std::vector<std::string>& m_calls;
};

TEST(RxTapListTest, EveryTapGetsEveryBlockInItsOrderTheFirstOneFirst) {
    std::vector<std::string> calls;
    RecordingTap plot("plot", calls), log("log", calls);
    RxTapList taps;
    taps.Add(&plot);
    taps.AddFirst(&log);
    taps.Add(&plot);  // already there: stays where it is
    const uint8_t bytes[] = {'a', 'b'};
    taps.Deliver(bytes, 2);
    taps.Deliver(bytes, 0);  // nothing taken: nothing delivered
    EXPECT_EQ(calls, (std::vector<std::string>{"log:ab", "plot:ab"}));
}

TEST(RxTapListTest, ATapRemovedDuringADeliveryGetsNoMore) {
    std::vector<std::string> calls;
    RecordingTap first("first", calls), second("second", calls);
    RxTapList taps;
    taps.Add(&first);
    taps.Add(&second);
    first.m_onReceived = [&] { taps.Remove(&second); };
    const uint8_t bytes[] = {'x'};
    taps.Deliver(bytes, 1);
    taps.Deliver(bytes, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first:x", "first:x"}));
    EXPECT_EQ(taps.Count(), 1);
}

TEST(RxTapListTest, OneTapWithoutRoomHoldsTheBlockBackForAll) {
    std::vector<std::string> calls;
    RecordingTap log("log", calls), plot("plot", calls);
    RxTapList taps;
    EXPECT_TRUE(taps.HaveRoomFor(4096));  // no tap: nothing holds back
    taps.Add(&log);
    taps.Add(&plot);
    log.m_room = 100;
    EXPECT_TRUE(taps.HaveRoomFor(100));
    EXPECT_FALSE(taps.HaveRoomFor(101));
}

}  // namespace
