// The multi-data list: one row per packet with its notation, its content as display text and
// the check box that puts it into multi-packet sending. Insert, Update and Delete edit it through
// the TX DATA dialog; the rows keep texts only.

#include <QStyle>
#include <algorithm>

#include "CTerminalDlg.h"
#include "CTxDataDlg.h"
#include "TxDataEntry.h"
#include "controls/HexText.h"
#include "platform/MessageBox.h"
#include "res/Resources.h"
#include "res/resource.h"

using namespace platform;

namespace {

constexpr int kColumnType = 0;
constexpr int kColumnValue = 1;
constexpr int kColumnCheck = 2;
const QColor kTransparent(255, 0, 255);

QString ValueText(const TxDataEntry& entry) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(entry.data.constData());
    return QString::fromUtf8(
        hextext::FormatBytes(entry.mode, bytes, static_cast<int>(entry.data.size()), true));
}

}  // namespace

void CTerminalDlg::InitMultiDataList() {
    m_list.SetExtendedStyle(CXListCtrl::LVS_EX_GRIDLINES | CXListCtrl::LVS_EX_CHECKBOXES |
                            CXListCtrl::LVS_EX_FULLROWSELECT);
    //: Column of the multi-data list: the packet's notation, ASCII or HEX.
    m_list.InsertColumn(kColumnType, tr("Type"), Qt::AlignHCenter, 50);
    //: Column of the multi-data list: the packet's bytes.
    m_list.InsertColumn(kColumnValue, tr("Value"), Qt::AlignLeft, 520);
    m_list.InsertColumn(kColumnCheck, QString(), Qt::AlignHCenter, 30);

    CImageList images;
    images.Create(res::LoadBitmap(IDB_LIST_HEADER), 16, kTransparent);
    m_list.SetHeaderImageList(images);
    for (int column = 0; column < m_list.columnCount(); ++column) {
        m_list.SetHeaderImage(column, column == kColumnCheck ? CXListCtrl::kHeaderBoxEmpty : 0);
    }
    m_list.SetColumnFormat(kColumnType, Qt::AlignHCenter);
    m_list.SetColumnFormat(kColumnValue, Qt::AlignLeft);
    m_list.SetColumnFormat(kColumnCheck, Qt::AlignHCenter);
    FitValueColumn();

    m_list.setAccessibleName(tr("Multi-Data list"));
    //: What a screen reader says for a row's check box; %1 is the row number.
    m_list.SetCheckboxNames(tr("Send row %1"), tr("Send all rows"));
}

void CTerminalDlg::FitValueColumn() {
    // The three columns were drawn for a list about 600 pixels wide, as wide as they are
    // together; at this window's scale the list is narrower. The Value column gives up what is
    // missing, so that the check boxes stay in sight, also once a vertical scroll bar shows.
    const int scrollBar = m_list.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int room = m_list.width() - 2 * m_list.frameWidth() - scrollBar;
    const int others = m_list.columnWidth(kColumnType) + m_list.columnWidth(kColumnCheck);
    m_list.setColumnWidth(kColumnValue, std::min(m_list.columnWidth(kColumnValue), room - others));
}

void CTerminalDlg::OnInsertEntry() {
    CTxDataDlg dlg(this);
    if (dlg.DoModal() != IDOK) {
        return;
    }
    const int row = m_list.GetItemCount();
    m_list.InsertItem(row, QString());
    m_list.SetItemText(row, kColumnType, ModeText(dlg.m_entry.mode));
    m_list.SetItemText(row, kColumnValue, ValueText(dlg.m_entry));
    m_list.SetCheckbox(row, kColumnCheck, 0);
}

void CTerminalDlg::OnUpdateEntry() {
    int ticked = 0;
    int found = -1;
    for (int row = m_list.GetItemCount() - 1; row >= 0; --row) {
        if (m_list.GetCheckbox(row, kColumnCheck) > 0) {
            ++ticked;
            found = row;
        }
    }
    if (ticked != 1) {
        //: Update needs exactly one ticked row of the multi-data list.
        AfxMessageBox(this, tr("You must check only one."));
        return;
    }
    CTxDataDlg dlg(this);
    dlg.m_entry.mode = ModeFromText(m_list.GetItemText(found, kColumnType));
    dlg.m_entry.data = TextToBytes(m_list.GetItemText(found, kColumnValue), dlg.m_entry.mode);
    if (dlg.DoModal() != IDOK) {
        return;
    }
    m_list.SetItemText(found, kColumnType, ModeText(dlg.m_entry.mode));
    m_list.SetItemText(found, kColumnValue, ValueText(dlg.m_entry));
}

void CTerminalDlg::OnDeleteEntries() {
    for (int row = m_list.GetItemCount() - 1; row >= 0; --row) {
        if (m_list.GetCheckbox(row, kColumnCheck) > 0) {
            m_list.DeleteItem(row);
        }
    }
}
