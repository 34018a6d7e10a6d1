// The simulator program end to end: started as a user starts it, talked to through the port.

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>

#include "serial/CComPort.h"
#include "serial/PortDirectory.h"
#include "support/ByteList.h"
#include "support/ModuleSimProcess.h"
#include "support/PtyPair.h"
#include "support/QtTestApp.h"
#include "support/RxRecorder.h"
#include "support/TempPortMap.h"

namespace {

using testing_support::Bytes;
using testing_support::WaitUntil;

using Simulator = ModuleSimProcess;

// The parameter is a signal number and belongs to the TEST_P test. The TEST_F tests share the
// fixture but must not call GetParam(), which has no value there.
class ModuleSimTest : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        ASSERT_TRUE(QFileInfo(ModuleSimProcess::Path()).isExecutable())
            << "module-sim not built at " << ModuleSimProcess::Path().toStdString();
    }

    // Sends bytes through the port and waits for the echo.
    void ExpectEcho(CComPort& port, RxRecorder& receiver, const QByteArray& bytes) {
        // Counted from what has arrived so far, so one recorder can serve several calls in a row.
        const int before = receiver.Received().size();
        ASSERT_EQ(port.Write(reinterpret_cast<const uint8_t*>(bytes.constData()), bytes.size()),
                  bytes.size());
        ASSERT_TRUE(WaitUntil([&] { return receiver.Received().size() >= before + bytes.size(); },
                              std::chrono::milliseconds(20000)));
        // Compares everything after the old end, so surplus bytes that have arrived fail as well
        // as wrong ones. The ASSERTs above leave only this helper, not the test that called it.
        EXPECT_TRUE(receiver.Received().mid(before) == bytes);
    }

    // As a member of the fixture it is in place before a test body starts its first simulator, and
    // goes only after the body's own simulators are gone.
    TempPortMap m_map;  // the simulator inherits XDG_CONFIG_HOME
};

TEST_P(ModuleSimTest, RegistersEchoesAcrossReopensAndUnregistersOnSignal) {
    Simulator simulator({"--port", "201"});
    int number = 0;
    QString device;
    ASSERT_TRUE(simulator.ReadBanner(number, device));
    EXPECT_EQ(number, 201);
    EXPECT_EQ(PortDirectory().DevicePath(201), device);

    // All 256 byte values, among them CR, LF, XON (0x11) and XOFF (0x13), which a terminal that is
    // not in raw mode would change or swallow.
    QByteArray all;
    for (int i = 0; i < 256; ++i) {
        all.append(static_cast<char>(i));
    }
    RxRecorder receiver;
    CComPort port;
    // The terminal connects, disconnects and connects again: the simulator stays usable.
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(port.Open(&receiver, {201, 8, NOPARITY, ONESTOPBIT, 115200}), 1) << round;
        port.StartReceiveThread();
        ExpectEcho(port, receiver, "hello\r\n");
        ExpectEcho(port, receiver, all);
        port.Close();
    }

    simulator.Signal(GetParam());
    ASSERT_TRUE(simulator.Finished());
    // NormalExit means the program handled the signal and left by itself; dying from it would be
    // CrashExit, as in the SIGKILL test below.
    EXPECT_EQ(simulator.ExitStatus(), QProcess::NormalExit);
    EXPECT_EQ(simulator.ExitCode(), 0);
    // isSymLink() looks at the link itself. exists() would follow it and be false for a link left
    // behind to a device that is gone.
    EXPECT_FALSE(QFileInfo(m_map.MapDir() + "/COM201").isSymLink());
    EXPECT_EQ(PortDirectory().DevicePath(201), QString());
}

INSTANTIATE_TEST_SUITE_P(Signals, ModuleSimTest, testing::Values(SIGINT, SIGTERM, SIGHUP));

TEST_F(ModuleSimTest, EchoesALargeBurstCompleteAndInOrder) {
    Simulator simulator({});
    int number = 0;
    QString device;
    ASSERT_TRUE(simulator.ReadBanner(number, device));
    EXPECT_EQ(number, 200);  // the default
    QByteArray burst(300000, '\0');
    // The term i / 256 shifts the pattern by one in each block of 256: byte 0 is 0, byte 1 is 7,
    // byte 256 is 1. A lost or swapped block therefore shows, which a pattern repeating every 256
    // bytes would hide.
    for (int i = 0; i < burst.size(); ++i) {
        burst[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    }
    RxRecorder receiver;
    CComPort port;
    ASSERT_EQ(port.Open(&receiver, {200, 8, NOPARITY, ONESTOPBIT, 115200}), 1);
    port.StartReceiveThread();
    ExpectEcho(port, receiver, burst);
}

TEST_F(ModuleSimTest, ASecondSimulatorOnTheSameNumberIsRefusedAndTheFirstKeepsIt) {
    Simulator first({"--port", "202"});
    int number = 0;
    QString device;
    ASSERT_TRUE(first.ReadBanner(number, device));
    // The number is given in the joined form here and as two arguments above; both must name the
    // same pin for the refusal to come.
    Simulator second({"--port=202"});
    ASSERT_TRUE(second.Finished());
    EXPECT_EQ(second.ExitCode(), 2);
    EXPECT_TRUE(second.ErrorOutput().contains(m_map.MapDir() + "/COM202"))
        << second.ErrorOutput().toStdString();
    // The refused program must not have touched the pin on its way out: it still leads to the
    // first one's device.
    EXPECT_EQ(PortDirectory().DevicePath(202), device);
    first.Signal(SIGINT);
    ASSERT_TRUE(first.Finished());
    EXPECT_FALSE(QFileInfo(m_map.MapDir() + "/COM202").exists());
}

// A user's pin of the simulator's number, whatever it points to, and a file of that name. A pin
// to something that is there (a file, a pseudo-terminal someone holds) or to a device that is
// not plugged in is somebody's, unlike a pseudo-terminal that is gone.
TEST_F(ModuleSimTest, LeavesWhatHoldsItsNumberAsItIsAndSaysWhich) {
    ASSERT_TRUE(QDir().mkpath(m_map.MapDir()));
    ASSERT_TRUE(QFile::link("/dev/ttyS0", m_map.MapDir() + "/COM200"));
    ASSERT_TRUE(QFile::link("rfc2217://lab-pi:3333", m_map.MapDir() + "/COM204"));
    QFile file(m_map.MapDir() + "/COM205");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString notes = m_map.ConfigHome() + "/notes.txt";
    QFile other(notes);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    ASSERT_TRUE(QFile::link(notes, m_map.MapDir() + "/COM209"));
    // Must live until the end of the test: once it closes, its slave path is gone and the COM210
    // pin would count as one left behind.
    const PtyPair held;  // a pseudo-terminal of someone else's, alive
    ASSERT_TRUE(QFile::link(held.SlavePath(), m_map.MapDir() + "/COM210"));
    const QString unplugged = "/dev/serial/by-id/usb-FTDI_unplugged-if00-port0";
    ASSERT_TRUE(QFile::link(unplugged, m_map.MapDir() + "/COM211"));
    // The arguments of each run and what its error says right after the map folder's path. The
    // first has no arguments and so meets the pin of the default number, 200.
    const std::pair<QStringList, QString> cases[] = {
        {{}, "/COM200 is there already (-> /dev/ttyS0)"},
        {{"--port", "204"}, "/COM204 is there already (-> rfc2217://lab-pi:3333)"},
        {{"--port", "205"}, "/COM205 is there already (not a link)"},
        {{"--port", "209"}, "/COM209 is there already (-> " + notes + ")"},
        {{"--port", "210"}, "/COM210 is there already (-> " + held.SlavePath() + ")"},
        {{"--port", "211"}, "/COM211 is there already (-> " + unplugged + ")"}};
    for (const auto& [arguments, said] : cases) {
        Simulator simulator(arguments);
        ASSERT_TRUE(simulator.Finished());
        EXPECT_EQ(simulator.ExitCode(), 2);
        const QString error = simulator.ErrorOutput();
        EXPECT_TRUE(error.startsWith("module-sim: " + m_map.MapDir() + said))
            << error.toStdString();
        // The refusal must also tell the user the way out, which is to choose another number.
        EXPECT_TRUE(error.contains("--port N")) << error.toStdString();
    }
    EXPECT_EQ(QFile::symLinkTarget(m_map.MapDir() + "/COM200"), "/dev/ttyS0");
    // Read raw, because the target is no absolute path: symLinkTarget() would put the link's
    // folder in front of it.
    EXPECT_EQ(std::filesystem::read_symlink((m_map.MapDir() + "/COM204").toStdString()),
              "rfc2217://lab-pi:3333");
    EXPECT_TRUE(QFileInfo(m_map.MapDir() + "/COM205").isFile());
    EXPECT_EQ(QFile::symLinkTarget(m_map.MapDir() + "/COM209"), notes);
    EXPECT_EQ(QFile::symLinkTarget(m_map.MapDir() + "/COM210"), held.SlavePath());
    EXPECT_EQ(QFile::symLinkTarget(m_map.MapDir() + "/COM211"), unplugged);
}

// SIGKILL leaves no chance to take the pin away: the next simulator finds a link to a
// pseudo-terminal that is gone, takes the number over and says so.
TEST_F(ModuleSimTest, APinLeftByAKilledSimulatorIsTakenOverByTheNextOne) {
    const QString link = m_map.MapDir() + "/COM207";
    // The gone pseudo-terminal's number is free for any program: one that takes it before the
    // next simulator starts makes the pin somebody's (refused, rightly); then again.
    for (int attempt = 0;; ++attempt) {
        QString killedDevice;
        {
            Simulator killed({"--port", "207"});
            int number = 0;
            ASSERT_TRUE(killed.ReadBanner(number, killedDevice));
            killed.Signal(SIGKILL);
            ASSERT_TRUE(killed.Finished());
            EXPECT_EQ(killed.ExitStatus(), QProcess::CrashExit);
        }
        // Shows that the kill really left the pin, still leading to the dead simulator's device;
        // without that the takeover below would prove nothing.
        ASSERT_EQ(QFile::symLinkTarget(link), killedDevice);

        Simulator next({"--port", "207"});
        int number = 0;
        QString device;
        // No banner means the number was refused. That is accepted only if the old device path
        // exists again, taken by another program, and only for attempts 0 to 4; a refusal at
        // attempt 5 fails the test.
        if (!next.ReadBanner(number, device)) {
            ASSERT_TRUE(next.Finished());
            ASSERT_TRUE(QFileInfo::exists(killedDevice) && attempt < 5)
                << next.ErrorOutput().toStdString();
            // The pin now leads to a live device of somebody else's, so the first simulator of the
            // next round would be refused too if it stayed.
            ASSERT_TRUE(QFile::remove(link));
            continue;
        }
        EXPECT_EQ(number, 207);
        const QString said = "module-sim: " + link + " pointed to " + killedDevice +
                             ", which is gone (a simulator that was killed left it behind); it "
                             "now points to " +
                             device + ".\n";
        // Compared for equality, so the notice must be complete and the only thing on the error
        // output.
        ASSERT_TRUE(WaitUntil([&] { return next.ErrorOutput() == said; }))
            << next.ErrorOutput().toStdString();
        EXPECT_EQ(QFile::symLinkTarget(link), device);
        RxRecorder receiver;
        CComPort port;
        ASSERT_EQ(port.Open(&receiver, {207, 8, NOPARITY, ONESTOPBIT, 115200}), 1);
        port.StartReceiveThread();
        // The echo proves that the new pin leads to the running simulator and not merely to some
        // path.
        ExpectEcho(port, receiver, "the pin is mine\r\n");
        port.Close();
        next.Signal(SIGTERM);
        ASSERT_TRUE(next.Finished());
        EXPECT_EQ(next.ExitCode(), 0);
        // A pin taken over is removed on a normal end just like one the simulator made from
        // nothing.
        EXPECT_FALSE(QFileInfo(link).isSymLink());
        return;
    }
}

// Installed, the simulator is veltrix-module-sim: every line it prints, and its usage and
// version, carry the name it was started by.
TEST_F(ModuleSimTest, SpeaksUnderTheNameItWasStartedBy) {
    const QString installed = m_map.ConfigHome() + "/bin/veltrix-module-sim";
    ASSERT_TRUE(QDir().mkpath(m_map.ConfigHome() + "/bin"));
    // The target must be absolute: a relative one would be looked up from the link's own folder.
    // Both names run the same program file, so any difference in the output comes from the name
    // alone.
    ASSERT_TRUE(QFile::link(QFileInfo(Simulator::Path()).absoluteFilePath(), installed));
    for (const QString& program : {Simulator::Path(), installed}) {
        const QString name = QFileInfo(program).fileName();
        const std::string which = name.toStdString();
        {
            Simulator version({"--version"}, program);
            EXPECT_EQ(version.WaitForLine(""), name + " " VELTRIX_VERSION) << which;
            ASSERT_TRUE(version.Finished());
            EXPECT_EQ(version.ExitCode(), 0) << which;
        }
        {
            Simulator bad({"--bogus"}, program);
            ASSERT_TRUE(bad.Finished());
            EXPECT_EQ(bad.ExitCode(), 2) << which;
            // The complaint comes first and the usage right after it, both under the name of the
            // link or of the built file.
            EXPECT_TRUE(bad.ErrorOutput().startsWith(
                name + ": bad argument '--bogus'\nusage: " + name + " [options]\n"))
                << bad.ErrorOutput().toStdString();
        }
        Simulator serving({"--port", "208", "--log"}, program);
        int number = 0;
        QString device;
        ASSERT_TRUE(serving.ReadBanner(number, device)) << which;
        // SIGUSR1 makes the simulator print its state and go on running, so SIGINT is still needed
        // to end it.
        serving.Signal(SIGUSR1);
        EXPECT_TRUE(serving.WaitForLine("").startsWith(name + ": state locked ")) << which;
        serving.Signal(SIGINT);
        ASSERT_TRUE(serving.Finished());
    }
}

TEST_F(ModuleSimTest, PlaysTheModuleWithTheEnableCodeOfTheSettingsFile) {
    ASSERT_TRUE(QDir().mkpath(m_map.ConfigHome() + "/veltrix-terminal"));
    {
        // The inner block matters: QSettings writes the file at the latest when it is destroyed,
        // which must happen before the simulator starts and reads it.
        QSettings settings(m_map.ConfigHome() + "/veltrix-terminal/veltrix-terminal.conf",
                           QSettings::IniFormat);
        settings.setValue("wireless/enable_code", "5A A5 01 02 03 04 05 06");
    }
    Simulator simulator({"--port", "203", "--log"});
    int number = 0;
    QString device;
    ASSERT_TRUE(simulator.ReadBanner(number, device));
    RxRecorder receiver;
    CComPort port;
    ASSERT_EQ(port.Open(&receiver, {203, 8, NOPARITY, ONESTOPBIT, 115200}), 1);
    port.StartReceiveThread();
    // ASSERT_EQ returns from the lambda only, so a short write is reported but the test goes on to
    // the next step.
    auto send = [&port](const QByteArray& bytes) {
        ASSERT_EQ(port.Write(reinterpret_cast<const uint8_t*>(bytes.constData()), bytes.size()),
                  bytes.size());
    };
    // The build's default code is not the file's: the module stays locked.
    send(Bytes({0, 0, 0, 0, 0, 0, 0, 0}));
    // Sent while the module is locked: it must be logged as ignored, and it brings neither an
    // answer nor an echo, as the exact comparison further down shows.
    send(Bytes({0x16, 0x80, 0x00, 0x96}));
    EXPECT_EQ(simulator.WaitForLine("module-sim: frame"),
              "module-sim: frame 16 80 00 96 ignored: locked");
    // The code written to the settings file above. The same frame that was ignored before is sent
    // again after it and now takes effect.
    send(Bytes({0x5A, 0xA5, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06}));
    send(Bytes({0x16, 0x80, 0x00, 0x96}));
    send(Bytes({0x1F, 0x11, 0x00, 0x30}));
    // Three answers in a row, one for each of the last three sends: 80 00 80, 80 00 80 and 82 0F
    // 00 91. The last byte of each is the sum of those before it, as 82 + 0F + 00 = 91 in hex.
    const QByteArray answers = Bytes({0x80, 0x00, 0x80, 0x80, 0x00, 0x80, 0x82, 0x0F, 0x00, 0x91});
    // Waits for 18 bytes: the 8 that were echoed and the 10 of the answers.
    ASSERT_TRUE(WaitUntil([&] { return receiver.Received().size() >= 8 + answers.size(); },
                          std::chrono::milliseconds(10000)));
    // The eight zero bytes were no code and come back as data.
    EXPECT_EQ(receiver.Received().toHex(' '), (QByteArray(8, '\0') + answers).toHex(' '));

    simulator.Signal(SIGUSR1);
    const QString state = simulator.WaitForLine("module-sim: state");
    // The state agrees with the exchange: 11 holds the 0F 00 that the last answer carried, and 16,
    // checked below, the 80 00 that the repeated frame brought.
    EXPECT_TRUE(state.startsWith("module-sim: state unlocked 10=03 00 11=0F 00"))
        << state.toStdString();
    EXPECT_TRUE(state.contains(" 16=80 00 ")) << state.toStdString();
}

TEST_F(ModuleSimTest, ASettingsFileThatCannotBeUsedIsNamedAndNoCodeIsGuessed) {
    const QString path = m_map.ConfigHome() + "/veltrix-terminal/veltrix-terminal.conf";
    ASSERT_TRUE(QDir().mkpath(path));  // a folder
    Simulator simulator({"--port", "206"});
    ASSERT_TRUE(simulator.Finished());
    EXPECT_EQ(simulator.ExitCode(), 2);
    // The whole error output is compared, so the message must name the path, the reason and the
    // option that helps, with nothing else around them.
    EXPECT_EQ(simulator.ErrorOutput().toStdString(),
              ("module-sim: the settings file " + path +
               " is a folder; give the enable code with --enable-code\n")
                  .toStdString());
    EXPECT_FALSE(QFileInfo(m_map.MapDir() + "/COM206").exists());
}

TEST_F(ModuleSimTest, RefusesBadArguments) {
    // Numbers out of range, a word for a number, a missing value and an unknown option all end
    // with the same exit code, 2.
    for (const QStringList& arguments :
         {QStringList{"--port", "0"}, QStringList{"--port", "256"}, QStringList{"--port", "x"},
          QStringList{"--port"}, QStringList{"--bogus"}, QStringList{"--status", "300"}}) {
        Simulator simulator(arguments);
        ASSERT_TRUE(simulator.Finished()) << arguments.join(' ').toStdString();
        EXPECT_EQ(simulator.ExitCode(), 2) << arguments.join(' ').toStdString();
    }
    // Not even the map folder was made, so a bad command line is refused before anything is
    // written there.
    EXPECT_FALSE(QFileInfo(m_map.MapDir()).exists());
}

}  // namespace
