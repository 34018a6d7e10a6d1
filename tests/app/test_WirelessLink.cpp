// The main window's end of the Wireless UART link without a window: which of the window's two
// ways a frame goes (HEX text through the TX edit, or past it with its secret bytes), what the
// listener hears, and the hand-over of a received block - shown byte by byte, secret bytes masked
// for the log, ended at the byte that completes an answer, and safe from a listener that goes.

#include <gtest/gtest.h>

#include <QStringList>
#include <string>
#include <vector>

#include "app/WirelessLink.h"
#include "support/ByteList.h"

using testing_support::Bytes;

namespace {

// A listener that completes its answer at one byte, calls some bytes secret and may stop
// listening while it takes a byte.
class RecordingListener : public ModuleLink::Listener {
public:
    void OnLinkTransmitted() override { ++m_nTransmitted; }
    Answer OnLinkByte(uint8_t byte) override {
        m_taken += static_cast<char>(byte);
        if (m_goAfter == m_taken.size()) {
            m_link->SetListener(nullptr);
        }
        return m_taken.size() == m_completeAt ? Answer::Complete : Answer::Taking;
    }
    bool IsSecretByteNext() const override { return m_secret.Contains(int(m_taken.size())); }

    WirelessLink* m_link = nullptr;
    int m_nTransmitted = 0;
    QByteArray m_taken;
    qsizetype m_completeAt = -1;
    qsizetype m_goAfter = -1;
    ModuleLink::SecretBytes m_secret;
};

class WirelessLinkTest : public ::testing::Test {
protected:
    WirelessLink m_link{{.isConnected = [this] { return m_bConnected; },
                         .sendThroughEdit = [this](const QString& text) { m_edited << text; },
                         .sendPastEdit =
                             [this](const QByteArray& bytes, ModuleLink::SecretBytes secret) {
                                 m_past.push_back({bytes, secret});
                             }}};
    bool m_bConnected = false;
    QStringList m_edited;
    struct Past {
        QByteArray bytes;
        ModuleLink::SecretBytes secret;
    };
    std::vector<Past> m_past;

    // Hands block over; what was shown, "41 *" for a plain 0x41 and a secret byte.
    std::string HandOver(const QByteArray& block, int& taken, std::vector<uint8_t>& logged) {
        std::string shown;
        taken = m_link.HandOver(
            reinterpret_cast<const uint8_t*>(block.constData()), int(block.size()), logged,
            [&](uint8_t byte, bool secret) {
                shown += secret ? "* " : QString::asprintf("%02X ", byte).toStdString();
            });
        return shown;
    }
};

}  // namespace

TEST_F(WirelessLinkTest, TheLinkIsUpWhileTheWindowIsConnected) {
    EXPECT_FALSE(m_link.IsLinkUp());
    m_bConnected = true;
    EXPECT_TRUE(m_link.IsLinkUp());
}

TEST_F(WirelessLinkTest, AFrameGoesThroughTheTxEditInHexUnlessItCarriesASecret) {
    const QByteArray read = Bytes({0x1F, 0x11, 0x00, 0x30});
    m_link.SendFrame({reinterpret_cast<const uint8_t*>(read.constData()), 4}, {});
    EXPECT_EQ(m_edited, QStringList{"1F 11 00 30 "});
    EXPECT_TRUE(m_past.empty());
    const QByteArray key = Bytes({0x31, 0xAA, 0xBB, 0x0C});
    m_link.SendFrame({reinterpret_cast<const uint8_t*>(key.constData()), 4}, {1, 3});
    EXPECT_EQ(m_edited.size(), 1);  // the key never in the edit
    ASSERT_EQ(m_past.size(), 1u);
    EXPECT_EQ(m_past[0].bytes, key);
    EXPECT_EQ(m_past[0].secret.offset, 1);
    EXPECT_EQ(m_past[0].secret.count, 3);
}

TEST_F(WirelessLinkTest, OnlyAListenerHearsOfATransmission) {
    m_link.TellTransmitted();  // nobody listens: nothing to tell
    RecordingListener listener;
    m_link.SetListener(&listener);
    m_link.TellTransmitted();
    EXPECT_EQ(listener.m_nTransmitted, 1);
    m_link.SetListener(nullptr);
    EXPECT_FALSE(m_link.IsListened());
    m_link.TellTransmitted();
    EXPECT_EQ(listener.m_nTransmitted, 1);
}

TEST_F(WirelessLinkTest, ABlockIsShownAndHandedOverByteByByteUpToTheCompletedAnswer) {
    const QByteArray block = Bytes({0x55, 0x80, 0x00, 0x80, 0x82, 0x19});
    struct Case {
        const char* what;
        qsizetype completeAt;
        ModuleLink::SecretBytes secret;
        qsizetype goAfter;
        int taken;
        const char* shown;
        QByteArray logged;  // empty: the block as it is
    };
    const Case cases[] = {
        {"plain, nothing completed", -1, {}, -1, 6, "55 80 00 80 82 19 ", {}},
        {"the status answer completes at its fourth byte", 4, {}, -1, 4, "55 80 00 80 ", {}},
        {"secret bytes masked for the log",
         -1,
         {1, 2},
         -1,
         6,
         "55 * * 80 82 19 ",
         Bytes({0x55, '*', '*', 0x80, 0x82, 0x19})},
        {"a secret in the part handed over",
         5,
         {4, 2},
         -1,
         5,
         "55 80 00 80 * ",
         Bytes({0x55, 0x80, 0x00, 0x80, '*', 0x19})},
        {"the listener goes after the second byte", 4, {3, 3}, 2, 6, "55 80 00 80 82 19 ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingListener listener;
        listener.m_link = &m_link;
        listener.m_completeAt = c.completeAt;
        listener.m_secret = c.secret;
        listener.m_goAfter = c.goAfter;
        m_link.SetListener(&listener);
        int taken = 0;
        std::vector<uint8_t> logged;
        EXPECT_EQ(HandOver(block, taken, logged), c.shown);
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(
            QByteArray(reinterpret_cast<const char*>(logged.data()), qsizetype(logged.size())),
            c.logged);
        EXPECT_EQ(listener.m_taken, block.left(c.goAfter >= 0 ? c.goAfter : c.taken));
        m_link.SetListener(nullptr);
    }
}
