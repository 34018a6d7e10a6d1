// The window's connect path over a few hundred connections, under a flood: the Serial
// Configuration dialog, the port opened on a real pseudo-terminal, the connection's real boxes,
// the line control, Disconnect. Whatever one connection takes it gives back: after a warm-up the
// heap in use stays where it was, and so does what the allocator holds for it. The port alone under
// a flood is in tests/serial (test_CComPortSoak.cpp).

#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "TerminalFixture.h"
#include "support/ProcessFigures.h"
#include "support/PtyFlood.h"

using namespace std::chrono_literals;
using testing_support::WaitUntil;

namespace {

// Connections before the first count: the pane has been emptied by its limit once already (its
// blocks are kept from then on), and Qt's and the allocator's caches have settled.
constexpr int kWarmUp = 100;
constexpr int kCounted = 300;
// What the heap may grow by over the counted connections: a connection that kept 3 KB would add
// 900 KB, one that kept 1 KB 300 KB; what is in flight when the heap is looked at (a block on its
// way to the pane, Qt's caches) is up to about a hundred kilobytes.
constexpr int64_t kInUseBound = 300 * 1024;
// ... and what the allocator holds for it in all, freed room included. The port's queue (4 MiB)
// reserved at every connect and freed at every close left that room in the heap, which the
// window's small allocations of each connection took a little of, and a later queue went beyond
// them: the heap grew in steps of up to the queue's size (the program's resident memory by 3 to
// 4 KB a connection on average). The reader's thread leaves its arena as large as its busiest
// connection made it, and the busiest may come after the warm-up on a loaded machine: up to
// about a megabyte of growth here without a fault.
constexpr int64_t kFootprintBound = 2 * 1024 * 1024;

// The heap as a few connections leave it.
struct HeapFigures {
    int64_t inUse = INT64_MAX;
    int64_t footprint = INT64_MAX;
};

class TerminalConnectCyclesTest : public TerminalFixture {
protected:
    void SetUp() override {
        TerminalFixture::SetUp();
        // The real boxes: each connection opens and closes them as the user's would.
        m_boxes.reset();
        QObject::connect(&m_user, &QTimer::timeout, [this] { AnswerModal(); });
        m_user.start(1);
    }
    void TearDown() override {
        m_user.stop();
        TerminalFixture::TearDown();
    }
    // The user at whatever modal window is up: picks the port and connects, or closes the box.
    void AnswerModal() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible()) {
            return;
        }
        if (auto* settings = qobject_cast<CPortSettingsDlg*>(modal)) {
            auto* ports = settings->Item<QComboBox>(IDC_PORT);
            ports->setCurrentIndex(settings->PortIndex(kPort));
            settings->OnSelChangePort();
            QTest::mouseClick(settings->GetDlgItem(IDC_CONNECT), Qt::LeftButton);
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            m_lastBox = box->text();
            box->accept();
        }
    }
    // Connects, lets the flood reach the pane (until stop holds, or the first block), and
    // disconnects.
    void Cycle(const std::function<bool()>& stop = {}) {
        m_dlg->Item<QPushButton>(IDC_CONNECTION)->click();
        ASSERT_TRUE(WaitUntil([&] { return State().m_bConnected.load() == 1; }))
            << "not connected; the last box said: " << m_lastBox.toStdString();
        const qsizetype before = State().m_rxView.TextLength();
        ASSERT_TRUE(WaitUntil(
            stop ? stop : [&] { return State().m_rxView.TextLength() != before; }, 30s))
            << "the flood did not reach the pane";
        m_dlg->Item<QPushButton>(IDC_CONNECTION)->click();
        ASSERT_EQ(State().m_bConnected.load(), 0);
    }
    // The least over a few connections: what they keep, without what happens to be in flight
    // at one of them.
    HeapFigures HeapKept(int& cycle) {
        HeapFigures least;
        for (int i = 0; i < 5; ++i, ++cycle) {
            Cycle();
            if (HasFatalFailure()) {
                return least;
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            least.inUse = std::min(least.inUse, static_cast<int64_t>(testing_support::HeapInUse()));
            if (const std::optional<uint64_t> footprint = testing_support::HeapFootprint()) {
                least.footprint = std::min(least.footprint, static_cast<int64_t>(*footprint));
            }
        }
        return least;
    }

    QTimer m_user;
    QString m_lastBox;
};

TEST_F(TerminalConnectCyclesTest, TheHeapStaysFlatOverHundredsOfConnections) {
    PtyFlood flood(m_pty);
    // The first connection lasts until the limit rule has emptied the pane once.
    qsizetype longest = 0;
    ASSERT_NO_FATAL_FAILURE(Cycle([&] {
        const qsizetype length = State().m_rxView.TextLength();
        longest = std::max(longest, length);
        return length < longest;
    }));
    int cycle = 1;
    while (cycle < kWarmUp - 5) {
        ASSERT_NO_FATAL_FAILURE(Cycle());
        ++cycle;
    }
    const HeapFigures warm = HeapKept(cycle);
    ASSERT_FALSE(HasFatalFailure());
    const auto resident = static_cast<int64_t>(testing_support::ResidentBytes());
    while (cycle < kWarmUp + kCounted - 5) {
        ASSERT_NO_FATAL_FAILURE(Cycle());
        ++cycle;
    }
    const HeapFigures later = HeapKept(cycle);
    ASSERT_FALSE(HasFatalFailure());

    const int64_t inUse = later.inUse - warm.inUse;
    const int64_t footprint = later.footprint - warm.footprint;
    const bool footprintKnown = testing_support::HeapFootprint().has_value();
    std::printf(
        "[ figures  ] after %d connections the heap holds %.2f MiB in use; after %d more %+lld "
        "bytes (%+.0f a connection)",
        kWarmUp, warm.inUse / 1048576.0, kCounted, static_cast<long long>(inUse),
        static_cast<double>(inUse) / kCounted);
    if (footprintKnown) {
        std::printf("; the allocator's hold %.2f MiB, %+lld bytes (%+.0f a connection)",
                    warm.footprint / 1048576.0, static_cast<long long>(footprint),
                    static_cast<double>(footprint) / kCounted);
    }
    std::printf(
        "; resident memory %+lld bytes\n",
        static_cast<long long>(static_cast<int64_t>(testing_support::ResidentBytes()) - resident));
    EXPECT_LE(inUse, kInUseBound) << "the window keeps about " << inUse / kCounted
                                  << " bytes a connection";
    if (footprintKnown) {
        EXPECT_LE(footprint, kFootprintBound)
            << "the heap grows by about " << footprint / kCounted << " bytes a connection";
    }
}

}  // namespace
