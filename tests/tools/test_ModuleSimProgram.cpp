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
#include "support/QtTestApp.h"
#include "support/RxRecorder.h"
#include "support/TempPortMap.h"

namespace {

using testing_support::Bytes;
using testing_support::WaitUntil;

using Simulator = ModuleSimProcess;

// The parameter is the signal that ends the simulator. GetParam() is valid in the TEST_P test
// alone; the TEST_F tests share the fixture but run without a parameter.
class ModuleSimTest : public testing::TestWithParam<int> {
protected:
    // A fatal failure in SetUp() keeps the test body from running, so a missing program gives one
    // clear message instead of a string of time-outs.
    void SetUp() override {
        ASSERT_TRUE(QFileInfo(ModuleSimProcess::Path()).isExecutable())
            << "module-sim not built at " << ModuleSimProcess::Path().toStdString();
    }

    // Sends bytes through the port and waits for the echo.
    void ExpectEcho(CComPort& port, RxRecorder& receiver, const QByteArray& bytes) {
        // Counting from what has already arrived lets one recorder serve several calls in a row.
        const int before = receiver.Received().size();
        ASSERT_EQ(port.Write(reinterpret_cast<const uint8_t*>(bytes.constData()), bytes.size()),
                  bytes.size());
        // The wait ends at the expected count or beyond it; the comparison afterwards takes
        // everything past the old end, so surplus bytes fail it too.
        ASSERT_TRUE(WaitUntil([&] { return receiver.Received().size() >= before + bytes.size(); },
                              std::chrono::milliseconds(20000)));
        EXPECT_TRUE(receiver.Received().mid(before) == bytes);
    }

    // As a member it is constructed before the test body starts a simulator and destroyed after
    // the body's local simulators are gone.
    TempPortMap m_map;  // the simulator inherits XDG_CONFIG_HOME
};

TEST_P(ModuleSimTest, RegistersEchoesAcrossReopensAndUnregistersOnSignal) {
    Simulator simulator({"--port", "201"});
    int number = 0;
    QString device;
    ASSERT_TRUE(simulator.ReadBanner(number, device));
    EXPECT_EQ(number, 201);
    // The link in the map must lead to the same device that the banner names.
    EXPECT_EQ(PortDirectory().DevicePath(201), device);

    QByteArray all;
    // All 256 byte values go through, so a line setting that swallows or translates control
    // characters, such as CR, LF or XON/XOFF, would show.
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
    // A signal left to its default action would end the process as CrashExit; NormalExit shows
    // that the program handled it and left by itself.
    EXPECT_EQ(simulator.ExitStatus(), QProcess::NormalExit);
    EXPECT_EQ(simulator.ExitCode(), 0);
    // The link itself is tested, because exists() follows links and would also be false for one
    // left behind with its device gone.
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
    for (int i = 0; i < burst.size(); ++i) {
        // The i / 256 term shifts the pattern by one for every 256 bytes: byte 0 is 0 and byte 256
        // is 1. Without it all blocks would be alike, and a lost or swapped block could go
        // unnoticed.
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
    // The number is given in the --port=N spelling here, which must mean the same as two separate
    // arguments.
    Simulator second({"--port=202"});
    ASSERT_TRUE(second.Finished());
    EXPECT_EQ(second.ExitCode(), 2);
    EXPECT_TRUE(second.ErrorOutput().contains(m_map.MapDir() + "/COM202"))
        << second.ErrorOutput().toStdString();
    // The refused simulator must not have replaced or removed the link: it still leads to the
    // device of the first banner.
    EXPECT_EQ(PortDirectory().DevicePath(202), device);
    first.Signal(SIGINT);
    ASSERT_TRUE(first.Finished());
    EXPECT_FALSE(QFileInfo(m_map.MapDir() + "/COM202").exists());
}

// A user's pin of the simulator's number, whatever it points to, and a file of that name.
TEST_F(ModuleSimTest, LeavesWhatHoldsItsNumberAsItIsAndSaysWhich) {
    ASSERT_TRUE(QDir().mkpath(m_map.MapDir()));
    ASSERT_TRUE(QFile::link("/dev/ttyS0", m_map.MapDir() + "/COM200"));
    // This target is no path on the machine, so the link dangles. The number must count as taken
    // all the same.
    ASSERT_TRUE(QFile::link("rfc2217://lab-pi:3333", m_map.MapDir() + "/COM204"));
    QFile file(m_map.MapDir() + "/COM205");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The second member is what follows the map folder in the message: the name that is held, then
    // the link's target or a note that it is no link.
    const std::pair<QStringList, QString> cases[] = {
        {{}, "/COM200 is there already (-> /dev/ttyS0)"},
        {{"--port", "204"}, "/COM204 is there already (-> rfc2217://lab-pi:3333)"},
        {{"--port", "205"}, "/COM205 is there already (not a link)"}};
    for (const auto& [arguments, said] : cases) {
        Simulator simulator(arguments);
        ASSERT_TRUE(simulator.Finished());
        EXPECT_EQ(simulator.ExitCode(), 2);
        const QString error = simulator.ErrorOutput();
        EXPECT_TRUE(error.startsWith("module-sim: " + m_map.MapDir() + said))
            << error.toStdString();
        EXPECT_TRUE(error.contains("--port N")) << error.toStdString();
    }
    EXPECT_EQ(QFile::symLinkTarget(m_map.MapDir() + "/COM200"), "/dev/ttyS0");
    // symLinkTarget() would turn this target into an absolute path below the map folder, as it
    // does not start with a slash. read_symlink() returns the stored text unchanged.
    EXPECT_EQ(std::filesystem::read_symlink((m_map.MapDir() + "/COM204").toStdString()),
              "rfc2217://lab-pi:3333");
    EXPECT_TRUE(QFileInfo(m_map.MapDir() + "/COM205").isFile());
}

TEST_F(ModuleSimTest, PlaysTheModuleWithTheEnableCodeOfTheSettingsFile) {
    ASSERT_TRUE(QDir().mkpath(m_map.ConfigHome() + "/veltrix-terminal"));
    {
        // The inner scope matters: QSettings writes its changes out at the latest in its
        // destructor, and the file must be complete before the simulator starts.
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
    // A failing ASSERT in the lambda leaves the lambda only; the test goes on and fails again at
    // the missing answers.
    auto send = [&port](const QByteArray& bytes) {
        ASSERT_EQ(port.Write(reinterpret_cast<const uint8_t*>(bytes.constData()), bytes.size()),
                  bytes.size());
    };
    // The build's default code is not the file's: the module stays locked.
    send(Bytes({0, 0, 0, 0, 0, 0, 0, 0}));
    // The checksum is right (16 + 80 + 00 = 96), so being locked is the one reason to ignore this
    // frame.
    send(Bytes({0x16, 0x80, 0x00, 0x96}));
    EXPECT_EQ(simulator.WaitForLine("module-sim: frame"),
              "module-sim: frame 16 80 00 96 ignored: locked");
    send(Bytes({0x5A, 0xA5, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06}));
    send(Bytes({0x16, 0x80, 0x00, 0x96}));
    send(Bytes({0x1F, 0x11, 0x00, 0x30}));
    // Three answers in a row: status 80 00 80 for the write of register 16, the same for the read
    // of register 11, then the value 82 0F 00 91. With the eight echoed zeros that makes 18 bytes;
    // an echo of the ignored frame would break the comparison.
    const QByteArray answers = Bytes({0x80, 0x00, 0x80, 0x80, 0x00, 0x80, 0x82, 0x0F, 0x00, 0x91});
    ASSERT_TRUE(WaitUntil([&] { return receiver.Received().size() >= 8 + answers.size(); },
                          std::chrono::milliseconds(10000)));
    // The eight zero bytes were no code and come back as data.
    EXPECT_EQ(receiver.Received().toHex(' '), (QByteArray(8, '\0') + answers).toHex(' '));

    // SIGUSR1 makes the simulator print its registers, which shows the write to 16 from inside and
    // not just through its answer.
    simulator.Signal(SIGUSR1);
    const QString state = simulator.WaitForLine("module-sim: state");
    EXPECT_TRUE(state.startsWith("module-sim: state unlocked 10=03 00 11=0F 00"))
        << state.toStdString();
    EXPECT_TRUE(state.contains(" 16=80 00 ")) << state.toStdString();
}

TEST_F(ModuleSimTest, ASettingsFileThatCannotBeUsedIsNamedAndNoCodeIsGuessed) {
    const QString path = m_map.ConfigHome() + "/veltrix-terminal/veltrix-terminal.conf";
    // A folder with the name of the settings file cannot be read as one, whatever rights the test
    // runs with.
    ASSERT_TRUE(QDir().mkpath(path));  // a folder
    Simulator simulator({"--port", "206"});
    ASSERT_TRUE(simulator.Finished());
    EXPECT_EQ(simulator.ExitCode(), 2);
    // The whole error output is compared, so an additional warning fails the test as well.
    EXPECT_EQ(simulator.ErrorOutput().toStdString(),
              ("module-sim: the settings file " + path +
               " is a folder; give the enable code with --enable-code\n")
                  .toStdString());
    EXPECT_FALSE(QFileInfo(m_map.MapDir() + "/COM206").exists());
}

TEST_F(ModuleSimTest, RefusesBadArguments) {
    // Port numbers just outside 1 to 255, a value that is no number, a missing value, an unknown
    // switch and a status too large for a byte.
    for (const QStringList& arguments :
         {QStringList{"--port", "0"}, QStringList{"--port", "256"}, QStringList{"--port", "x"},
          QStringList{"--port"}, QStringList{"--bogus"}, QStringList{"--status", "300"}}) {
        Simulator simulator(arguments);
        ASSERT_TRUE(simulator.Finished()) << arguments.join(' ').toStdString();
        EXPECT_EQ(simulator.ExitCode(), 2) << arguments.join(' ').toStdString();
    }
    // TempPortMap does not create the map folder, so its absence shows that the refused runs did
    // not touch the map.
    EXPECT_FALSE(QFileInfo(m_map.MapDir()).exists());
}

}  // namespace
