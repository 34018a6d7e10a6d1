#pragma once
// One packet of the multi-data list, as the TX DATA dialog edits it, and the rules between a
// list row's texts and its bytes. The list keeps only texts; bytes are made from a row's texts
// whenever the row is edited or sent.

#include <QByteArray>
#include <QChar>
#include <QString>

#include "controls/HexText.h"

struct TxDataEntry {
    int mode = hextext::kHex;  // kAscii, any other value HEX
    QByteArray data;           // the packet in sending order, whole whatever its length
};

// "ASCII" for 0, "HEX" for any other value: the list's Type column.
QString ModeText(int mode);
// 0 for exactly "ASCII" (case counts), 1 for any other text.
int ModeFromText(const QString& text);
// A row's Value text back to bytes: in ASCII the text's characters (in the desktop's UTF-8, as
// the edits send them); in HEX the text without blanks, an odd count completed with a 0 at the
// end, read in pairs.
QByteArray TextToBytes(const QString& text, int mode);
// 0-9 and A-F / a-f give 0..15, every other character 0.
int HexDigitValue(QChar c);
