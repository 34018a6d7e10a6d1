// Which device a lost port waits for: the same USB adapter wherever the kernel numbers it now,
// whatever a pin points to once it is there again, the same path or URL otherwise; never another
// adapter that took the old number.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "FakeMachine.h"
#include "serial/PortReturn.h"

namespace {

class PortReturnTest : public testing::Test {
protected:
    // A USB serial adapter as the kernel shows it: the tty, its node and its by-id link.
    void PlugUsb(const QString& tty, const QString& identity) {
        const QString device = m.Path("devices/usb/" + identity + "/1-1:1.0/" + tty);
        ASSERT_TRUE(QDir().mkpath(device));
        m.Write(m.Path("devices/usb/" + identity + "/idVendor"), "0403\n");
        m.AddTty(tty, false);
        m.Link(device, m.Sys() + "/" + tty + "/device");
        m.Link("../../" + tty, ById(identity));
    }
    void Unplug(const QString& tty, const QString& identity) {
        ASSERT_TRUE(QDir(m.Sys() + "/" + tty).removeRecursively());
        ASSERT_TRUE(QFile::remove(m.DevNode(tty)));
        ASSERT_TRUE(QFile::remove(ById(identity)));
    }
    QString ById(const QString& identity) const { return m.Dev() + "/serial/by-id/" + identity; }
    QString Canonical(const QString& path) const { return QFileInfo(path).canonicalFilePath(); }

    FakeMachine m;
    const QString ftdi = "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
    const QString other = "usb-FTDI_FT232R_USB_UART_B7719C02-if00-port0";
};

TEST_F(PortReturnTest, AUsbAdapterIsFollowedToItsNewNumberAndNoOtherIsTakenForIt) {
    PlugUsb("ttyUSB0", ftdi);
    const PortReturn lost = PortReturn::Of(m.Directory(), 33);
    EXPECT_EQ(lost.What(), ftdi);
    EXPECT_FALSE(lost.IsNetwork());
    Unplug("ttyUSB0", ftdi);
    EXPECT_EQ(lost.FindBack(), QString());
    // Another adapter takes the old number: not the same device.
    PlugUsb("ttyUSB0", other);
    EXPECT_EQ(lost.FindBack(), QString());
    // The lost one comes back as ttyUSB1: the COM name the user picked follows it.
    PlugUsb("ttyUSB1", ftdi);
    EXPECT_EQ(lost.FindBack(), Canonical(m.DevNode("ttyUSB1")));
}

TEST_F(PortReturnTest, APinIsFollowedToWhateverItPointsToOnceItIsThereAgain) {
    m.Write(m.DevNode("pts7"), "");
    m.Link(m.DevNode("pts7"), m.Map() + "/COM150");
    const PortReturn lost = PortReturn::Of(m.Directory(), 150);
    EXPECT_EQ(lost.FindBack(), m.DevNode("pts7"));
    ASSERT_TRUE(QFile::remove(m.DevNode("pts7")));
    EXPECT_EQ(lost.FindBack(), QString());  // the pin leads nowhere yet
    ASSERT_TRUE(QFile::remove(m.Map() + "/COM150"));
    m.Write(m.DevNode("pts9"), "");
    EXPECT_EQ(lost.FindBack(), QString());  // no pin at all: pts9 is nobody's COM150
    m.Link(m.DevNode("pts9"), m.Map() + "/COM150");
    EXPECT_EQ(lost.FindBack(), m.DevNode("pts9"));
}

TEST_F(PortReturnTest, OtherDevicesComeBackByTheirPathAndNetworkPinsByTheirUrl) {
    m.AddTty("ttyAMA0");
    m.Link("rfc2217://lab-pi:3333", m.Map() + "/COM120");
    const PortReturn uart = PortReturn::Of(m.Directory(), 97);
    const PortReturn network = PortReturn::Of(m.Directory(), 120);
    ASSERT_TRUE(QFile::remove(m.DevNode("ttyAMA0")));
    EXPECT_EQ(uart.FindBack(), QString());
    m.Write(m.DevNode("ttyAMA0"), "");
    EXPECT_EQ(uart.FindBack(), m.DevNode("ttyAMA0"));
    EXPECT_TRUE(network.IsNetwork());
    EXPECT_EQ(network.FindBack(), "rfc2217://lab-pi:3333");
    EXPECT_EQ(PortReturn::Of(m.Directory(), 77).FindBack(), QString());  // no such port
}

}  // namespace
