// Module profiles through the main window's Tools > Module Profile items, as a user drives them:
// the file dialogs and the Write All confirmation answered with clicks and keys, against the
// module simulator (a round trip between two simulators) or a module the test plays. Write All
// writes only the fields that hold values of the user's; the origins themselves are
// test_WriteFieldOrigins' (tests/wireless).

#include <sys/stat.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "WirelessFixture.h"
#include "app/InterfaceLanguage.h"
#include "app/SessionLog.h"
#include "support/ByteList.h"

using namespace platform;
using testing_support::Bytes;
using testing_support::WaitUntil;
using testing_support::WhenModalShown;

namespace {

class WirelessProfileTest : public WirelessFixture {
protected:
    // Matches the whole text, so the dots of "Save Profile..." belong to the name. The search is
    // recursive and therefore reaches items inside submenus. A miss is recorded with ADD_FAILURE
    // because gtest's fatal assertions need a function that returns void.
    QAction* Item(const QString& text) {
        for (QAction* action : m_dlg->MenuBar()->findChildren<QAction*>()) {
            if (action->text() == text) {
                return action;
            }
        }
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }

    // The file dialog answered as a person does: the key ticked, the name, the accept button.
    void Choose(const QString& path, bool tickKey = false) {
        WhenModalShown([path, tickKey](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            if (tickKey) {
                auto* key = dialog->findChild<QCheckBox*>();
                ASSERT_NE(key, nullptr);
                QTest::mouseClick(key, Qt::LeftButton, {}, QPoint(4, key->height() / 2));
            }
            // Typed at once: the completer's list would take the keys of a typed path.
            name->setText(path);
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            ASSERT_NE(buttons, nullptr);
            for (QAbstractButton* button : buttons->buttons()) {
                if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) {
                    // The dialog enables it once its file model has looked at the name, which
                    // its own thread does: on a loaded machine not at once.
                    EXPECT_TRUE(QTest::qWaitFor([button] { return button->isEnabled(); }, 10000));
                    QTest::mouseClick(button, Qt::LeftButton);
                }
            }
        });
    }
    void SaveProfile(const QString& path, bool withKey) {
        Choose(path, withKey);
        Item("Save Profile...")->trigger();
    }
    void LoadProfile(const QString& path) {
        Choose(path);
        Item("Load Profile...")->trigger();
    }
    // Write All (or with verify) confirmed with OK, FLASH Save ticked when asked; the
    // confirmation's question and details are kept.
    void WriteAll(bool verify, bool flashSave = false) {
        m_confirmation.clear();
        QObject* answer = WhenModalShown([this, flashSave](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            m_confirmation = {box->text(), box->informativeText()};
            if (flashSave) {
                box->checkBox()->click();
            }
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        Item(verify ? "Write All and Verify" : "Write All")->trigger();
        if (m_confirmation.isEmpty()) {
            delete answer;  // refused before asking: no modal to answer
        }
    }
    // Every register's write fields made the user's, holding what they show: the window's own
    // texts loaded as a profile, so that Write All writes them all.
    void HoldEveryField() {
        ModuleProfile profile;
        profile.SetDeviceType(m_wl->Item<QComboBox>(IDC_DEVICE_TYPE)->currentIndex());
        for (const RegisterRow& row : kRegisterRows) {
            if (!IsProfileRow(row)) {
                continue;
            }
            QByteArray value;
            if (row.layout == ValueLayout::ModeOption) {
                value = QByteArray(2, '\0');
                for (int k = 0; k < kModeOptionBits; ++k) {
                    if (Text(kModeOptionBitRows[size_t(k)].edit).toInt() & 1) {
                        value[k / 8] = char(uint8_t(value[k / 8]) | (1u << (k % 8)));
                    }
                }
            } else {
                QStringList texts;
                for (int id : WriteFieldsOf(row)) {
                    texts << Text(id);
                }
                value = ParsePairs(texts.join(' ')).value_or(QByteArray());
            }
            profile.SetValue(row, value);
        }
        EXPECT_TRUE(m_wl->LoadProfile(profile).isEmpty());
    }
    void Unlock(int waitMode) {
        Click(IDC_ENABLE_READ_WRITE);
        if (waitMode == 1) {
            Click(IDC_ENABLE_STATUS_RETURN);
        }
        SetWaitMode(waitMode);
    }
    void SetBits(const char* bits) {
        for (int k = 0; k < kModeOptionBits; ++k) {
            SetText(kModeOptionBitRows[size_t(k)].edit, QString(QChar(bits[k])));
        }
    }
    std::string LastBox() const {
        return m_boxes->Boxes().empty() ? std::string()
                                        : m_boxes->Boxes().back().text.toStdString();
    }
    QByteArray FileText(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }

    QTemporaryDir m_files;
    // The last Write All confirmation: its question, then its details.
    QStringList m_confirmation;
};

// A module that keeps what is written and answers reads with it, with a status answer in front
// when status is set; change alters a register's answer before it goes.
std::function<QByteArray(const QByteArray&)> Memory(
    std::map<uint8_t, QByteArray>& registers, std::function<void(uint8_t, QByteArray&)> change = {},
    bool status = false) {
    // The map is held by reference: it must outlive the returned function, and in exchange the
    // test can look up what the module was sent.
    return [&registers, change, status](const QByteArray& frame) {
        const uint8_t first = uint8_t(frame[0]);
        const QByteArray ok = status ? Bytes({0x80, 0x00, 0x80}) : QByteArray();
        // 1F asks for a read and names the register in its second byte; any other first byte is
        // the register being written. A write is register, value, checksum, so cutting one byte
        // off each end leaves the value: 11 19 00 2A stores 19 00 under 11.
        if (first != 0x1F) {
            registers[first] = frame.mid(1, frame.size() - 2);
            return ok;
        }
        // A copy, so change alters the answer while the map keeps what was written. Asking for a
        // register that was not written before adds an empty entry, and the answer is then the 82
        // header with its checksum alone.
        QByteArray value = registers[uint8_t(frame[1])];
        if (change) {
            change(uint8_t(frame[1]), value);
        }
        return ok + WithChecksum(Bytes({0x82}) + value);
    };
}

}  // namespace

TEST_F(WirelessProfileTest, TheItemsFollowTheWirelessWindow) {
    QAction* save = Item("Save Profile...");
    ASSERT_NE(save, nullptr);
    QMenu* profiles = Item("Module Profile")->menu();
    EXPECT_FALSE(profiles->isEnabled());
    ASSERT_TRUE(OpenWireless());
    EXPECT_TRUE(profiles->isEnabled());
    EXPECT_TRUE(save->isEnabled());
    EXPECT_FALSE(Item("Stop Write All")->isEnabled());
    m_wl->close();
    // Closing may take effect on the menu only after events have been handled, hence the wait
    // instead of a direct check.
    EXPECT_TRUE(WaitUntil([&] { return !profiles->isEnabled(); }));
}

TEST_F(WirelessProfileTest, AProfileOfOneSimulatorConfiguresAnotherThatThenHoldsTheSameValues) {
    StartSimulator();
    ASSERT_TRUE(OpenWireless());
    Unlock(1);
    // The first module gets values of the test's own, through the window.
    SetText(IDC_CHANNEL_EDIT, "2A");
    SetText(IDC_NETWORK_ID_EDIT, "BEEF");
    SetText(IDC_NOACK_RETRY_EDIT, "07");
    SetBits("1010000101000000");  // MODE 85 with status answers on, OPTION 02
    WriteAll(false);
    // The Retry row's write takes its ChannelAccess Retry too, which holds the window's default.
    EXPECT_EQ(
        LastBox(),
        "3 register(s) were written.\n"
        "Left unchanged on the module, because their write fields hold no value loaded "
        "from a profile or typed: Transmit Power, Destination Address, Device Address, DSN-Filter "
        "/ AckReq, Max Payload Length, Transmit Number, Inter-Pkt Duration(ms), Wakeup "
        "Period(s), Active Time(ms), Security Suite, Serial BPS.\n"
        "Also left unchanged, because only some of their write fields hold a value loaded "
        "or typed (a write takes them all): ChannelAccess Retry / NoAck Retry.\n"
        "The security key is left unchanged on the module: its field holds the window's "
        "default key, not one loaded from a profile or typed.");
    Click(IDC_READ_ALL);
    EXPECT_EQ(Text(IDC_CHANNEL_SHOW), "2A ");
    m_sim->Signal(SIGUSR1);
    const QString firstState = m_sim->WaitForLine("module-sim: state");
    ASSERT_TRUE(firstState.contains(" 11=2A 00 ")) << firstState.toStdString();
    const QString path = m_files.filePath("module.json");
    m_boxes->Clear();
    SaveProfile(path, true);
    EXPECT_TRUE(m_boxes->Boxes().empty()) << LastBox();
    const QByteArray text = FileText(path);
    EXPECT_TRUE(text.contains("\"Channel\": \"2A\"")) << text.constData();
    EXPECT_TRUE(text.contains("\"Netwokr ID\": \"BE EF\"")) << text.constData();
    // The simulator's own key, which Write All left alone.
    const QString keyOfA = Text(IDC_SECURITY_KEY_SHOW).trimmed();
    EXPECT_NE(keyOfA, Text(IDC_SECURITY_KEY_EDIT));
    EXPECT_TRUE(text.contains("\"Security Key\": \"" + keyOfA.toLatin1() + "\""))
        << text.constData();
    EXPECT_TRUE(text.contains("\"MODE/OPTION\": \"85 02\"")) << text.constData();

    // The second module starts with the simulator's own values; the window starts afresh.
    m_wl->close();
    Disconnect();
    const std::unique_ptr<ModuleSimProcess> first = std::move(m_sim);
    m_sim = std::make_unique<ModuleSimProcess>(
        QStringList{"--port", QString::number(kSimPort + 1), "--log"});
    int port = 0;
    QString device;
    ASSERT_TRUE(m_sim->ReadBanner(port, device));
    RunConnection(kSimPort + 1);
    m_boxes->Clear();
    ASSERT_TRUE(WaitUntil([&] { return State().m_pWirelessDlg == nullptr; }));
    ASSERT_TRUE(OpenWireless());
    Unlock(1);
    LoadProfile(path);
    EXPECT_TRUE(m_boxes->Boxes().empty()) << LastBox();
    EXPECT_EQ(Text(IDC_CHANNEL_EDIT), "2A");
    EXPECT_EQ(Text(IDC_MODE_BIT0_EDIT), "1");
    EXPECT_EQ(SimFrames(1), QStringList{"16 80 00 96"});  // Enable Status Return's
    WriteAll(true);
    EXPECT_EQ(LastBox(), "16 register(s) were written, and each reads back as written.");
    EXPECT_EQ(m_boxes->Boxes().size(), 1u);
    // The writes went in the table's order, FLASH Save not among them, then READ-ALL.
    const QStringList frames = SimFrames(32);
    ASSERT_EQ(frames.size(), 32);
    EXPECT_TRUE(frames[0].startsWith("11 2A 00")) << frames[0].toStdString();
    EXPECT_TRUE(frames[15].startsWith("16 85 02")) << frames[15].toStdString();
    EXPECT_TRUE(frames[16].startsWith("1F 11 00")) << frames[16].toStdString();
    m_sim->Signal(SIGUSR1);
    EXPECT_EQ(m_sim->WaitForLine("module-sim: state"), firstState);
}

TEST_F(WirelessProfileTest, FlashSaveIsWrittenOnlyWhenTickedAndLast) {
    std::map<uint8_t, QByteArray> registers;
    ConnectToPty();
    ASSERT_TRUE(OpenWireless());
    PlayModule(Memory(registers));
    HoldEveryField();
    WriteAll(false, true);
    EXPECT_EQ(LastBox(),
              "17 register(s) were sent. Without status answers (No Waiting Status) it is not "
              "known whether the module took them.");
    // Without status answers nothing waits: the frames reach the module afterwards.
    ASSERT_TRUE(WaitUntil([&] { return FramesPlayed().size() >= 17; }));
    EXPECT_EQ(FramesPlayed().size(), 17);
    EXPECT_EQ(FramesPlayed().back(), WithChecksum(Bytes({0x1E, 0xFF, 0x00})));
    WriteAll(false);
    ASSERT_TRUE(WaitUntil([&] { return FramesPlayed().size() >= 17 + 16; }));
    EXPECT_EQ(FramesPlayed().size(), 17 + 16);
    EXPECT_NE(uint8_t(FramesPlayed().back()[0]), 0x1E);
}

TEST_F(WirelessProfileTest, AFailureStatusStopsWriteAllAtTheFirstRegisterInOneBox) {
    StartSimulator({"--status", "5"});
    ASSERT_TRUE(OpenWireless());
    Unlock(1);
    EXPECT_EQ(SimFrames(1), QStringList{"16 80 00 96"});  // Enable Status Return's, refused too
    SetBits("0000000100000000");
    HoldEveryField();
    m_boxes->Clear();
    WriteAll(false);
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_EQ(LastBox(),
              "Write All stopped at Channel: 수행에 실패하였습니다. [STATUS 0x05]\n"
              "No register was written.");
    EXPECT_EQ(SimFrames(1), QStringList{"11 19 00 2A"});
    EXPECT_TRUE(m_sim->WaitForLine("module-sim: frame", 300).isEmpty());
    EXPECT_FALSE(m_wl->IsBusy());
    EXPECT_TRUE(Item("Write All")->isEnabled());
}

TEST_F(WirelessProfileTest, AModuleThatDoesNotAnswerEndsWriteAllAtItsTimeLimit) {
    ConnectToPty();
    ASSERT_TRUE(OpenWireless());
    PlayModule([](const QByteArray&) { return QByteArray(); });
    SetWaitMode(1);
    SetBits("0000000100000000");
    HoldEveryField();
    UseFakeClock();
    WriteAll(true);
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_EQ(LastBox(),
              "Write All stopped at Channel: Status 응답이 없습니다.\n"
              "No register was written.");
    EXPECT_EQ(FramesPlayed().size(), 1);
    EXPECT_GE(LastReading() - FirstReading(), 2);
}

TEST_F(WirelessProfileTest, VerifyNamesEachRegisterReadBackDifferentAndNeverShowsTheKey) {
    std::map<uint8_t, QByteArray> registers;
    ConnectToPty();
    ASSERT_TRUE(OpenWireless());
    PlayModule(Memory(registers, [](uint8_t reg, QByteArray& value) {
        if (reg == REG_SECURITY_KEY || reg == REG_CHANNEL) {
            value[0] = char(value[0] ^ 0x01);
        }
    }));
    HoldEveryField();
    WriteAll(true);
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_EQ(LastBox(),
              "2 register(s) read back differ from what was written:\n"
              "Channel: wrote 19, read 18\n"
              "Security Key");
    EXPECT_EQ(LastBox().find("EE FF"), std::string::npos);
}

TEST_F(WirelessProfileTest, StopEndsWriteAllAfterTheCommandUnderWay) {
    std::map<uint8_t, QByteArray> registers;
    ConnectToPty();
    ASSERT_TRUE(OpenWireless());
    auto memory = Memory(registers, {}, true);
    SetWaitMode(1);
    PlayModule([&](const QByteArray& frame) {
        if (FramesPlayed().size() == 3) {
            EXPECT_TRUE(Item("Stop Write All")->isEnabled());
            Item("Stop Write All")->trigger();
        }
        return memory(frame);
    });
    SetBits("0000000100000000");
    HoldEveryField();
    WriteAll(true);
    EXPECT_EQ(LastBox(), "Write All was stopped after 3 of its registers.");
    EXPECT_EQ(FramesPlayed().size(), 3);
    EXPECT_FALSE(Item("Stop Write All")->isEnabled());
}

TEST_F(WirelessProfileTest, TheKeyIsSavedOnlyWhenTickedAndThenForTheOwnerAlone) {
    std::map<uint8_t, QByteArray> registers;
    ConnectToPty();
    ASSERT_TRUE(OpenWireless());
    PlayModule(Memory(registers));
    HoldEveryField();
    WriteAll(false);
    Click(IDC_READ_ALL);
    ASSERT_EQ(Text(IDC_SECURITY_KEY_SHOW).trimmed(),
              "00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF");
    m_boxes->Clear();
    const QString without = m_files.filePath("without.json");
    SaveProfile(without, false);
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_TRUE(LastBox().ends_with("not included):\nSecurity Key")) << LastBox();
    EXPECT_FALSE(FileText(without).contains("Security Key"));
    EXPECT_FALSE(FileText(without).contains("EE FF"));
    const QString with = m_files.filePath("with.json");
    SaveProfile(with, true);
    EXPECT_TRUE(FileText(with).contains("EE FF"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(with).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(WirelessProfileTest, LoadTellsWhatTheFileLacksAndLoadsNothingFromABadFile) {
    ASSERT_TRUE(OpenWireless());
    const QString partial = m_files.filePath("partial.json");
    QFile file(partial);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "{\"format_version\": 1, \"device_type\": \"NX500M\", \"registers\": "
        "{\"Channel\": \"2B\", \"DSN-Filter / AckReq\": \"01 00\"}}");
    file.close();
    LoadProfile(partial);
    EXPECT_EQ(Text(IDC_CHANNEL_EDIT), "2B");
    EXPECT_EQ(Text(IDC_DSN_FILTER_EDIT), "01");
    EXPECT_EQ(Text(IDC_ACKREQ_EDIT), "00");
    EXPECT_EQ(Text(IDC_TX_POWER_EDIT), "01");  // kept
    EXPECT_EQ(m_wl->Item<QComboBox>(IDC_DEVICE_TYPE)->currentIndex(), 0);
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_NE(LastBox().find("keep what they held:\nTransmit Power\nNetwokr ID\n"),
              std::string::npos)
        << LastBox();
    EXPECT_EQ(LastBox().find("Channel\n"), std::string::npos);

    const QString bad = m_files.filePath("bad.json");
    file.setFileName(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "{\"format_version\": 1, \"device_type\": \"QT500\", \"registers\": "
        "{\"Channel\": \"3C\", \"Transmit Power\": \"0x1\"}}");
    file.close();
    m_boxes->Clear();
    LoadProfile(bad);
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_EQ(LastBox(), "Nothing was loaded from " + bad.toStdString() +
                             ": The value of the register \"Transmit Power\" is not hexadecimal "
                             "byte pairs.");
    EXPECT_EQ(Text(IDC_CHANNEL_EDIT), "2B");
    EXPECT_EQ(m_wl->Item<QComboBox>(IDC_DEVICE_TYPE)->currentIndex(), 0);
}

// Write All and its read-back send and take the key, and the key shows nowhere the user did not
// type it: not in the TX edit (a screen reader reads it out), not in either pane, not in a log
// of either format; the module still gets it whole. A stray header byte in front of the key's
// answer shifts the key in the assembly and must not uncover any of it either.
struct KeyOutOfSightCase {
    SessionLog::Format format;
    // Puts one more 82 in front of the module's answer to a read of the key.
    bool strayHeader;
};

class WirelessKeyOutOfSightTest : public WirelessProfileTest,
                                  public testing::WithParamInterface<KeyOutOfSightCase> {};

TEST_P(WirelessKeyOutOfSightTest, WriteAllAndVerifyKeepTheKeyOutOfTheEditThePanesAndTheLog) {
    // The key field's "00 11 ... FF" goes to the module last byte first.
    const QByteArray key = Bytes({0xFF, 0xEE, 0xDD, 0xCC, 0xBB, 0xAA, 0x99, 0x88, 0x77, 0x66, 0x55,
                                  0x44, 0x33, 0x22, 0x11, 0x00});
    std::map<uint8_t, QByteArray> registers;
    ConnectToPty();
    ASSERT_TRUE(OpenWireless());
    auto memory = Memory(registers);
    PlayModule([&](const QByteArray& frame) {
        const QByteArray answer = memory(frame);
        const bool keyRead = frame[0] == char(CMD_READ) && frame[1] == char(REG_SECURITY_KEY);
        return keyRead && GetParam().strayHeader ? Bytes({0x82}) + answer : answer;
    });
    HoldEveryField();
    QStringList edits;
    QObject::connect(&State().m_txEdit, &QLineEdit::textChanged,
                     [&edits](const QString& text) { edits << text; });
    const QString path = m_files.filePath("session");
    ASSERT_TRUE(State().m_logControls.StartLog(path, GetParam().format));

    WriteAll(true);
    EXPECT_EQ(LastBox(), "16 register(s) were written, and each reads back as written.");
    EXPECT_EQ(registers[REG_SECURITY_KEY], key);
    std::unique_ptr<SessionLog> log = std::move(State().m_log);
    log.reset();  // its writer has written everything and closed the file
    const QByteArray logged = FileText(path);

    const QString masks = QString("** ").repeated(kKeyLength + 1);
    EXPECT_TRUE(State().m_txView.Text().contains("31 " + masks))
        << State().m_txView.Text().toStdString();
    EXPECT_TRUE(State().m_rxView.Text().contains("82 " + masks))
        << State().m_rxView.Text().toStdString();
    // The raw log has the received placeholders; the text log both directions' (its lines may
    // split a run).
    EXPECT_GE(logged.count('*'), kKeyLength + 1) << logged.constData();
    // Any four bytes of the key, as bytes or as the hex pairs that panes and text logs show.
    for (int i = 0; i + 4 <= kKeyLength; ++i) {
        const QByteArray part = key.mid(i, 4);
        const QString pairs = QString::fromLatin1(part.toHex(' ').toUpper());
        SCOPED_TRACE(pairs.toStdString());
        EXPECT_FALSE(State().m_txView.Text().contains(pairs));
        EXPECT_FALSE(State().m_rxView.Text().contains(pairs));
        EXPECT_FALSE(logged.contains(part));
        EXPECT_FALSE(logged.contains(pairs.toLatin1()));
        for (const QString& edit : edits) {
            EXPECT_FALSE(edit.contains(pairs)) << edit.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Logs, WirelessKeyOutOfSightTest,
                         testing::Values(KeyOutOfSightCase{SessionLog::Format::Raw, false},
                                         KeyOutOfSightCase{SessionLog::Format::Text, false},
                                         KeyOutOfSightCase{SessionLog::Format::Text, true}),
                         [](const auto& info) {
                             // gtest wants a distinct name of letters and digits for each case;
                             // these give Raw, Text and TextAfterAStrayHeader.
                             return std::string(info.param.format == SessionLog::Format::Raw
                                                    ? "Raw"
                                                    : "Text") +
                                    (info.param.strayHeader ? "AfterAStrayHeader" : "");
                         });

// The fault: module B's key written over with the window's default key by a Write All after a
// profile saved without the key. B keeps its own key; the confirmation and the result say so.
TEST_F(WirelessProfileTest, AProfileWithoutTheKeyLeavesTheModulesOwnKeyAsItIs) {
    StartSimulator();
    ASSERT_TRUE(OpenWireless());
    Unlock(1);
    SetText(IDC_CHANNEL_EDIT, "2A");
    Click(IDC_CHANNEL_WRITE);
    Click(IDC_READ_ALL);
    const QString path = m_files.filePath("without-key.json");
    SaveProfile(path, false);
    ASSERT_TRUE(LastBox().ends_with("not included):\nSecurity Key")) << LastBox();

    m_wl->close();
    Disconnect();
    const std::unique_ptr<ModuleSimProcess> first = std::move(m_sim);
    m_sim = std::make_unique<ModuleSimProcess>(
        QStringList{"--port", QString::number(kSimPort + 1), "--log"});
    int port = 0;
    QString device;
    ASSERT_TRUE(m_sim->ReadBanner(port, device));
    RunConnection(kSimPort + 1);
    ASSERT_TRUE(WaitUntil([&] { return State().m_pWirelessDlg == nullptr; }));
    ASSERT_TRUE(OpenWireless());
    Unlock(1);
    // The module has taken Enable Status Return before its state is asked for: its frame would
    // otherwise come after the state and be counted as Write All's.
    ASSERT_FALSE(m_sim->WaitForLine("module-sim: frame 16").isEmpty());
    m_sim->Signal(SIGUSR1);
    const QString before = m_sim->WaitForLine("module-sim: state");
    const qsizetype keyAt = before.indexOf(" 31=");
    ASSERT_GT(keyAt, 0) << before.toStdString();
    const QString keyOfB = before.mid(keyAt, 4 + 3 * kKeyLength);
    m_boxes->Clear();
    LoadProfile(path);
    EXPECT_TRUE(LastBox().ends_with("keep what they held:\nSecurity Key")) << LastBox();
    m_boxes->Clear();

    WriteAll(false);
    const char* const keyLeft =
        "The security key is left unchanged on the module: its field holds the window's default "
        "key, not one loaded from a profile or typed.";
    ASSERT_EQ(m_confirmation.size(), 2);
    EXPECT_EQ(m_confirmation[0], "Write 15 register(s) from the write fields to the module?");
    EXPECT_EQ(m_confirmation[1],
              QString("Channel, Transmit Power, Netwokr ID, Destination Address, Device Address, "
                      "DSN-Filter / AckReq, Max Payload Length, ChannelAccess Retry / NoAck "
                      "Retry, Transmit Number, Inter-Pkt Duration(ms), Wakeup Period(s), Active "
                      "Time(ms), Security Suite, Serial BPS, MODE/OPTION\n\n") +
                  keyLeft);
    EXPECT_EQ(LastBox(), std::string("15 register(s) were written.\n") + keyLeft);
    // Fifteen frames in the table's order, none of them the key's.
    const QStringList frames = SimFrames(15);
    ASSERT_EQ(frames.size(), 15);
    EXPECT_TRUE(frames[0].startsWith("11 2A 00")) << frames[0].toStdString();
    for (const QString& frame : frames) {
        EXPECT_FALSE(frame.startsWith("31 ")) << frame.toStdString();
    }
    EXPECT_TRUE(m_sim->WaitForLine("module-sim: frame", 300).isEmpty());
    m_sim->Signal(SIGUSR1);
    const QString after = m_sim->WaitForLine("module-sim: state");
    EXPECT_TRUE(after.contains(keyOfB)) << after.toStdString();
    EXPECT_TRUE(after.contains(" 11=2A 00")) << after.toStdString();
}

TEST_F(WirelessProfileTest, WriteAllWhileNotConnectedIsRefusedBeforeTheConfirmation) {
    ASSERT_TRUE(OpenWireless());
    HoldEveryField();
    for (bool verify : {false, true}) {
        m_boxes->Clear();
        WriteAll(verify);
        EXPECT_TRUE(m_confirmation.isEmpty()) << m_confirmation.join('\n').toStdString();
        ASSERT_EQ(m_boxes->Boxes().size(), 1u);
        EXPECT_EQ(LastBox(), "Serial이 연결되지 않았습니다.");
        EXPECT_EQ(m_boxes->Boxes().back().caption, "Warning");
        EXPECT_FALSE(m_wl->IsBusy());
    }
}

TEST_F(WirelessProfileTest, WriteAllWithNothingOfTheUsersWritesNothing) {
    std::map<uint8_t, QByteArray> registers;
    ConnectToPty();
    ASSERT_TRUE(OpenWireless());
    PlayModule(Memory(registers));
    // Typed, then emptied: the field holds nothing of the user's again.
    SetText(IDC_CHANNEL_EDIT, "2A");
    SetText(IDC_CHANNEL_EDIT, "");
    WriteAll(false);
    EXPECT_TRUE(m_confirmation.isEmpty());
    EXPECT_EQ(LastBox(),
              "Write All has nothing to write: no write field holds a value loaded from a profile "
              "or typed since the window opened.");
    QTest::qWait(50);  // nothing is on its way; a frame would be read within this
    EXPECT_TRUE(FramesPlayed().isEmpty());
}

TEST_F(WirelessProfileTest, AFieldTypedShortStopsWriteAllBeforeTheConfirmation) {
    std::map<uint8_t, QByteArray> registers;
    ConnectToPty();
    ASSERT_TRUE(OpenWireless());
    PlayModule(Memory(registers));
    SetText(IDC_CHANNEL_EDIT, "2A");
    SetText(IDC_NETWORK_ID_EDIT, "BE");
    WriteAll(false);
    EXPECT_TRUE(m_confirmation.isEmpty());
    EXPECT_EQ(LastBox(), "Netwokr ID needs 2 hexadecimal byte pair(s); nothing was written.");
    QTest::qWait(50);
    EXPECT_TRUE(FramesPlayed().isEmpty());
}

TEST_F(WirelessProfileTest, TheOriginOfEachFieldFollowsTheUserAndNotTheWindow) {
    using Origin = WriteFieldOrigins::Origin;
    StartSimulator();
    ASSERT_TRUE(OpenWireless());
    Unlock(1);
    const WriteFieldOrigins& origins = m_wl->FieldOrigins();
    // A READ fills the read fields alone: nothing of the user's in the write fields.
    Click(IDC_READ_ALL);
    ASSERT_FALSE(Text(IDC_CHANNEL_SHOW).isEmpty());
    for (const RegisterRow& row : kRegisterRows) {
        for (int id : WriteFieldsOf(row)) {
            EXPECT_EQ(origins.Of(id), Origin::Default) << id;
        }
    }
    // The default's own text typed is the user's choice.
    SetText(IDC_TX_POWER_EDIT, "01");
    EXPECT_EQ(origins.Of(IDC_TX_POWER_EDIT), Origin::Typed);
    // Set by a screen reader, not typed key by key: the user's too.
    m_wl->Item<QLineEdit>(IDC_DEVICE_ADDR_EDIT)->setText("4321");
    EXPECT_EQ(origins.Of(IDC_DEVICE_ADDR_EDIT), Origin::Typed);
    ModuleProfile profile;
    profile.SetValue(*FindRowByCode(REG_TX_POWER), QByteArray(1, '\x05'));
    profile.SetValue(*FindRowByCode(REG_MODE_OPTION), QByteArray("\x80\x00", 2));
    m_wl->LoadProfile(profile);
    EXPECT_EQ(origins.Of(IDC_TX_POWER_EDIT), Origin::Loaded);
    EXPECT_EQ(origins.Of(IDC_MODE_BIT7_EDIT), Origin::Loaded);
    EXPECT_EQ(origins.Of(IDC_CHANNEL_EDIT), Origin::Default);
    // A bit typed as 7 goes out as 1 and shows 1: still the user's.
    SetText(IDC_MODE_BIT0_EDIT, "7");
    WriteAll(false);
    EXPECT_EQ(Text(IDC_MODE_BIT0_EDIT), "1");
    EXPECT_EQ(origins.Of(IDC_MODE_BIT0_EDIT), Origin::Typed);
    EXPECT_EQ(LastBox().substr(0, 28), "3 register(s) were written.\n") << LastBox();
}

// A module whose every register reads back as zeros until written.
std::map<uint8_t, QByteArray> ZeroRegisters() {
    std::map<uint8_t, QByteArray> registers;
    for (const RegisterRow& row : kRegisterRows) {
        registers[row.code] = QByteArray(ValueBytes(row), '\0');
    }
    return registers;
}

TEST_F(WirelessProfileTest, AReadBackThatFailsNamesTheRegister) {
    std::map<uint8_t, QByteArray> registers = ZeroRegisters();
    ConnectToPty();
    ASSERT_TRUE(OpenWireless());
    auto memory = Memory(registers);
    PlayModule([&](const QByteArray& frame) {
        const bool readOfId = frame[0] == char(CMD_READ) && frame[1] == char(REG_NETWORK_ID);
        return readOfId ? QByteArray() : memory(frame);
    });
    HoldEveryField();
    UseFakeClock();
    WriteAll(true);
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_EQ(LastBox(),
              "16 register(s) were written, but reading back Netwokr ID failed: information 응답이 "
              "없습니다.");
}

// Counts in the English catalogue's plural forms, and the result's word for a write whose status
// answer nobody awaited ("sent") or that the module answered ("written").
struct PluralCase {
    const char* name;
    std::vector<int> typed;  // fields typed with their own texts
    int waitMode;
    bool verify;
    bool differ;  // the channel reads back otherwise
    const char* question;
    const char* result;  // the result's first line
};

void PrintTo(const PluralCase& c, std::ostream* os) {
    *os << c.name;
}

class WirelessProfileEnglishTest : public WirelessProfileTest,
                                   public testing::WithParamInterface<PluralCase> {
protected:
    void TearDown() override {
        InstallInterfaceLanguage(InterfaceLanguage::Design);
        WirelessProfileTest::TearDown();
    }
};

TEST_P(WirelessProfileEnglishTest, CountsTakeTheirPluralFormAndUnawaitedWritesAreSent) {
    const PluralCase& c = GetParam();
    ASSERT_TRUE(InstallInterfaceLanguage(InterfaceLanguage::English));
    std::map<uint8_t, QByteArray> registers = ZeroRegisters();
    ConnectToPty();
    ASSERT_TRUE(OpenWireless());
    PlayModule(Memory(
        registers,
        [&c](uint8_t reg, QByteArray& value) {
            if (c.differ && reg == REG_CHANNEL) {
                value[0] = char(value[0] ^ 0x01);
            }
        },
        c.waitMode == 1));
    SetWaitMode(c.waitMode);
    for (int id : c.typed) {
        SetText(id, Text(id));
    }
    WriteAll(c.verify);
    ASSERT_EQ(m_confirmation.size(), 2);
    EXPECT_EQ(m_confirmation[0], c.question);
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_EQ(LastBox().substr(0, LastBox().find("\nLeft unchanged")), c.result);
    EXPECT_EQ(LastBox().find(" 1 registers"), std::string::npos) << LastBox();
}

INSTANTIATE_TEST_SUITE_P(
    Counts, WirelessProfileEnglishTest,
    testing::Values(
        PluralCase{"OneWritten",
                   {IDC_CHANNEL_EDIT},
                   1,
                   false,
                   false,
                   "Write 1 register from the write fields to the module?",
                   "1 register was written."},
        PluralCase{"TwoWritten",
                   {IDC_CHANNEL_EDIT, IDC_TX_POWER_EDIT},
                   1,
                   false,
                   false,
                   "Write 2 registers from the write fields to the module?",
                   "2 registers were written."},
        PluralCase{"OneSent",
                   {IDC_CHANNEL_EDIT},
                   0,
                   false,
                   false,
                   "Write 1 register from the write fields to the module?",
                   "1 register was sent. Without status answers (No Waiting Status) it is not "
                   "known whether the module took it."},
        PluralCase{"TwoSent",
                   {IDC_CHANNEL_EDIT, IDC_TX_POWER_EDIT},
                   0,
                   false,
                   false,
                   "Write 2 registers from the write fields to the module?",
                   "2 registers were sent. Without status answers (No Waiting Status) it is not "
                   "known whether the module took them."},
        PluralCase{"OneVerified",
                   {IDC_CHANNEL_EDIT},
                   1,
                   true,
                   false,
                   "Write 1 register from the write fields to the module, then read it back and "
                   "compare?",
                   "1 register was written, and it reads back as written."},
        PluralCase{"OneDiffers",
                   {IDC_CHANNEL_EDIT, IDC_TX_POWER_EDIT},
                   0,
                   true,
                   true,
                   "Write 2 registers from the write fields to the module, then read them back "
                   "and compare?",
                   "1 register read back differs from what was written:\n"
                   "Channel: wrote 19, read 18"}),
    [](const auto& info) { return std::string(info.param.name); });
