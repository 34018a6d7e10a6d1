/*
 * Turns the list positions the user chose into line settings, through value tables that run
 * parallel to the displayed texts.
 */
#include "PortSettings.h"

const int g_baudRateValues[kBaudRateCount] = {300,   600,   1200,  2400,  4800,  9600,
                                              14400, 19200, 38400, 56000, 57600, 115200};
const int g_dataBitsValues[kDataBitsCount] = {5, 6, 7, 8};

// Same order as g_baudRateValues: index 5 is 9600 in both, so change them together.
const QStringList g_baudRateText = {"300",   "600",   "1200",  "2400",  "4800",  "9600",
                                    "14400", "19200", "38400", "56000", "57600", "115200"};
const QStringList g_dataBitsText = {"5", "6", "7", "8"};
// Also indexed by stop-bit code when an error is worded: ONE5STOPBITS (1) gives "1.5".
const QStringList g_stopBitsText = {"1", "1.5", "2"};

// No index is checked here; the default selection (5, 3, 0, 0) yields 9600 baud, 8 data bits,
// NOPARITY, ONESTOPBIT.
PortSettings MakePortSettings(const PortSelection& selection) {
    PortSettings settings{};
    settings.port = static_cast<uint8_t>(selection.port & 0xFF);
    settings.byteSize = static_cast<uint8_t>(g_dataBitsValues[selection.dataBitsIndex]);
    // The parity and stop-bit lists are in the order of the platform codes.
    settings.parity = static_cast<uint8_t>(selection.parityIndex);
    settings.stopBits = static_cast<uint8_t>(selection.stopBitsIndex);
    settings.baudRate = static_cast<uint32_t>(g_baudRateValues[selection.baudIndex]);
    return settings;
}
