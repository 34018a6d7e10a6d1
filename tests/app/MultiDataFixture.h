#pragma once
// The main window connected to its pseudo-terminal, with the user's moves around the multi-data
// list: Multi-Data mode, rows inserted and updated through the real TX DATA dialog, boxes ticked
// with clicks.

#include <QString>
#include <functional>
#include <ostream>
#include <vector>

#include "TerminalFixture.h"

class CTxDataDlg;

// One row of the list as the user sees it: Type, Value and the box (1 ticked, 0 empty).
struct ListRow {
    QString type;
    QString value;
    int box;
    bool operator==(const ListRow&) const = default;
};
void PrintTo(const ListRow& row, std::ostream* os);

class MultiDataFixture : public TerminalFixture {
protected:
    // Connects and ticks Multi-Data.
    void EnterMultiData();
    // Clicks a control of the main window.
    void Click(int id);
    // Clicks Insert or Update and runs act in the TX DATA dialog once it is up; false when no
    // dialog came.
    bool WithTxData(int button, const std::function<void(CTxDataDlg&)>& act);
    // Insert, the notation chosen in the combo, text typed into the edit, OK.
    void InsertRow(int mode, const QString& text);
    // A click on the row's box.
    void Tick(int row);
    std::vector<ListRow> Rows() const;
};
