// The settings file as the windows use it: a malformed key or a file that cannot be used is told
// in a box that names the file and the reason (once for the file), the fields start with the
// build's values, no enable code the user did not set goes out, and the program's own writes
// leave the user's lines as they are. The file's reading and writing alone: tests/platform.

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTest>
#include <functional>

#include "WirelessFixture.h"
#include "platform/SettingsFile.h"
#include "wireless/ModuleSettings.h"

using namespace platform;
using testing_support::WaitUntil;

namespace {

void WriteFile(const QByteArray& bytes) {
    QFile::remove(SettingsFilePath());
    QDir(SettingsFilePath()).removeRecursively();
    QFile file(SettingsFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray FileBytes() {
    QFile file(SettingsFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Unusable {
    const char* name;
    std::function<void()> make;
    const char* reason;
};

const Unusable kUnusable[] = {
    {"Folder",
     [] {
         QFile::remove(SettingsFilePath());
         ASSERT_TRUE(QDir().mkpath(SettingsFilePath()));
     },
     "is a folder"},
    {"Garbage", [] { WriteFile(QByteArray("\x7f\x45\x4c\x46\x02\x01\x01\xff\xfe garbage", 17)); },
     "is not UTF-8 text"},
    {"NotIni", [] { WriteFile("[wireless]\nenable_code 5A A5 C3 3C 01 02 03 04\n"); },
     "is not in the INI format: line 2"},
    // Nothing that reads settings may wait on it: the window would never come.
    {"Pipe",
     [] {
         QFile::remove(SettingsFilePath());
         ASSERT_EQ(::mkfifo(QFile::encodeName(SettingsFilePath()), 0600), 0);
     },
     "is not a regular file"},
};

void PrintTo(const Unusable& c, std::ostream* os) {
    *os << c.name;
}

class SettingsFileWindowTest : public WirelessFixture {
protected:
    // The main window as the program starts it, over the settings file as it is now.
    void RestartMainWindow() {
        m_dlg->DestroyWindow();
        m_dlg = std::make_unique<CTerminalDlg>();
        ASSERT_TRUE(m_dlg->Create());
        m_dlg->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dlg.get()));
    }

    void ExpectWarning(size_t index, const QString& begins) {
        ASSERT_GT(m_boxes->Boxes().size(), index);
        const RecordedMessageBox& box = m_boxes->Boxes()[index];
        EXPECT_TRUE(box.text.startsWith(begins)) << box.text.toStdString();
        EXPECT_EQ(box.caption, QStringLiteral("Warning"));
        EXPECT_EQ(box.icon, MB_ICONEXCLAMATION);
    }
};

class UnusableFileTest : public SettingsFileWindowTest,
                         public testing::WithParamInterface<Unusable> {};

}  // namespace

TEST_F(SettingsFileWindowTest, AMalformedKeyIsToldOnOpeningAndTheFieldStartsWithTheBuildsKey) {
    WriteFile(
        "[wireless]\n"
        "enable_code=5A A5 C3 3C 01 02 03 04\n"
        "default_security_key=zz 11 22\n");
    ASSERT_TRUE(OpenWireless());
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    ExpectWarning(0, "The security key in " + SettingsFilePath() +
                         " ([wireless] default_security_key) is not 16 hexadecimal byte pairs");
    EXPECT_EQ(Text(IDC_SECURITY_KEY_EDIT), ModuleSettings::DefaultSecurityKeyText());
}

TEST_F(SettingsFileWindowTest, TheBadEnableCodeBoxIsAWarningInCaptionAndIcon) {
    WriteSettings("01 02 03");
    ConnectToPty();
    ASSERT_TRUE(OpenWireless());
    Click(IDC_ENABLE_READ_WRITE);
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    ExpectWarning(0, "The enable code in " + SettingsFilePath() + " ([wireless] enable_code)");
    QCoreApplication::processEvents();
    EXPECT_EQ(m_pty.ReadAvailable(), QByteArray());
}

TEST_P(UnusableFileTest, IsToldOnceAndNoEnableCodeGoesOut) {
    const Unusable& c = GetParam();
    c.make();
    // The first use of a value from it: the panes' wrapping, as the window starts.
    RestartMainWindow();
    ASSERT_TRUE(WaitUntil([&] { return !m_boxes->Boxes().empty(); }));
    QCoreApplication::processEvents();
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    ExpectWarning(0, "The settings file " + SettingsFilePath() + ' ' + c.reason);
    ConnectToPty();
    // Told once: the wireless window, reopened, says nothing more of it.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(OpenWireless());
        EXPECT_TRUE(m_boxes->Boxes().empty()) << round;
        EXPECT_EQ(Text(IDC_SECURITY_KEY_EDIT), ModuleSettings::DefaultSecurityKeyText());
        m_wl->DestroyWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(WaitUntil([&] { return State().m_pWirelessDlg == nullptr; }));
    }
    // Enable READ/WRITE sends no code of the build's in place of the user's, and says nothing
    // more of the file either: it was told as the program started.
    ASSERT_TRUE(OpenWireless());
    Click(IDC_ENABLE_READ_WRITE);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_boxes->Boxes().empty());
    EXPECT_EQ(m_pty.ReadAvailable(), QByteArray());
    EXPECT_EQ(m_wl->ProtocolState(), STATE_IDLE);
}

// A file that goes wrong while the wireless window is open is told at the first Enable
// READ/WRITE after it, once.
TEST_P(UnusableFileTest, GoneWrongAfterTheWindowOpenedIsToldOnceAtEnableReadWrite) {
    ConnectToPty();
    ASSERT_TRUE(OpenWireless());
    ASSERT_TRUE(m_boxes->Boxes().empty());
    const Unusable& c = GetParam();
    c.make();
    for (int press = 0; press < 2; ++press) {
        Click(IDC_ENABLE_READ_WRITE);
        QCoreApplication::processEvents();
        EXPECT_EQ(m_pty.ReadAvailable(), QByteArray()) << press;
        EXPECT_EQ(m_wl->ProtocolState(), STATE_IDLE) << press;
    }
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    ExpectWarning(0, "The settings file " + SettingsFilePath() + ' ' + c.reason);
    EXPECT_TRUE(m_boxes->Boxes()[0].text.endsWith("nothing was sent."));
}

INSTANTIATE_TEST_SUITE_P(Files, UnusableFileTest, testing::ValuesIn(kUnusable),
                         [](const auto& info) { return std::string(info.param.name); });

// What is odd in a file that can be used: a key given twice (the last one applies, QSettings'
// way) and a language that names none. One box as the program starts, naming each; the
// settings that are sound apply.
TEST_F(SettingsFileWindowTest, AKeyGivenTwiceAndABadLanguageAreToldOnceAsTheProgramStarts) {
    WriteFile(
        "\xEF\xBB\xBF[wireless]\n"
        "enable_code=01 01 01 01 01 01 01 01\n"
        "default_security_key=00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF\n"
        "[interface]\n"
        "language=english\n"
        "[ wireless ]\n"
        "enable_code=5A A5 C3 3C 01 02 03 04\n");
    RestartMainWindow();
    ASSERT_TRUE(WaitUntil([&] { return !m_boxes->Boxes().empty(); }));
    QCoreApplication::processEvents();
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    ExpectWarning(0, "In the settings file " + SettingsFilePath() + ":\n");
    EXPECT_EQ(m_boxes->Boxes()[0].text.section('\n', 1).toStdString(),
              "[wireless] enable_code is given more than once, on lines 2, 7; the last one, on "
              "line 7, applies.\n"
              "[interface] language is \"english\", not ko or en; the locale chooses the "
              "language.");
    // Told once: a new main window and the wireless window say nothing more of it.
    m_boxes->Clear();
    RestartMainWindow();
    ConnectToPty();
    ASSERT_TRUE(OpenWireless());
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_boxes->Boxes().empty()) << m_boxes->Boxes()[0].text.toStdString();
    EXPECT_EQ(Text(IDC_SECURITY_KEY_EDIT), "00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF");
    // The last enable code is the one that goes out.
    Click(IDC_ENABLE_READ_WRITE);
    EXPECT_EQ(m_pty.ReadExactly(8).toHex(' '), "5a a5 c3 3c 01 02 03 04");
}

// The user's hand-written file: the Wrap lines toggle changes its one line and nothing else.
TEST_F(SettingsFileWindowTest, WrapLinesKeepsTheUsersLinesAsTheyStand) {
    const QByteArray handWritten =
        "; the modules of the lab\n"
        "[wireless]\n"
        "enable_code=5A,A5,C3,3C,01,02,03,04\n"
        "# ask Kim before changing\n"
        "default_security_key = 00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF\n";
    WriteFile(handWritten);
    ASSERT_NO_FATAL_FAILURE(ChooseWrapLines(State().m_txView));
    ASSERT_TRUE(State().m_txView.IsWrapLines());
    EXPECT_EQ(FileBytes().toStdString(),
              (handWritten + "\n[panes]\ntx_wrap_lines=true\n").toStdString());
    EXPECT_TRUE(m_boxes->Boxes().empty());
}
