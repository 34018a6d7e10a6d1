#pragma once
// The line settings as the dialogs hold them (indices into the tables below) and as the port
// applies them (values and the desktop platform's parity / stop-bit codes).

#include <QStringList>
#include <cstdint>

// The user's choice. The indices come from drop-down lists and always lie inside their tables.
struct PortSelection {
    int port = -1;  // the n of "COMn"; -1 = none chosen yet
    int baudIndex = 5;
    int dataBitsIndex = 3;
    int parityIndex = 0;
    int stopBitsIndex = 0;
};

// What CComPort::Open applies.
struct PortSettings {
    uint8_t port;
    uint8_t byteSize;  // 5 ... 8
    uint8_t parity;    // NOPARITY ... SPACEPARITY
    uint8_t stopBits;  // ONESTOPBIT, ONE5STOPBITS, TWOSTOPBITS
    uint32_t baudRate;
};

// Parity codes, in the order of the dialog's parity list.
constexpr uint8_t NOPARITY = 0;
constexpr uint8_t ODDPARITY = 1;
constexpr uint8_t EVENPARITY = 2;
constexpr uint8_t MARKPARITY = 3;
constexpr uint8_t SPACEPARITY = 4;
// The dialog's list index is the code.
static_assert(NOPARITY == 0 && ODDPARITY == 1 && EVENPARITY == 2 && MARKPARITY == 3 &&
              SPACEPARITY == 4);

// Stop-bit codes, in the order of the dialog's stop-bit list.
constexpr uint8_t ONESTOPBIT = 0;
constexpr uint8_t ONE5STOPBITS = 1;
constexpr uint8_t TWOSTOPBITS = 2;
static_assert(ONESTOPBIT == 0 && ONE5STOPBITS == 1 && TWOSTOPBITS == 2);

constexpr int kBaudRateCount = 12;
constexpr int kDataBitsCount = 4;
constexpr int kStopBitsCount = 3;

extern const int g_baudRateValues[kBaudRateCount];
extern const int g_dataBitsValues[kDataBitsCount];

// The text tables are QStringLists built during static initialisation (before the application
// object exists) and released at exit, so the status row and the dialog lists can use them
// directly as Qt strings. They hold plain ASCII, which needs no translation machinery.
extern const QStringList g_baudRateText;
extern const QStringList g_dataBitsText;
extern const QStringList g_stopBitsText;

// Translates a selection into the record Open applies. The port number keeps its low 8 bits.
PortSettings MakePortSettings(const PortSelection& selection);
