#include "CTxDataDlg.h"

#include "controls/HexText.h"
#include "platform/DataExchange.h"
#include "platform/MessageBox.h"
#include "res/DialogTemplates.h"
#include "res/resource.h"

using namespace platform;

CTxDataDlg::CTxDataDlg(QWidget* parent) : Dialog(res::TxDataDialog(), parent) {}

void CTxDataDlg::DoDataExchange(DataExchange& dx) {
    DDX_Control(dx, IDC_TX_DATA_MODE, m_modeCombo);
    DDX_Control(dx, IDC_TX_EDIT, m_dataEdit);
    DDX_CBIndex(dx, IDC_TX_DATA_MODE, m_nMode);
}

bool CTxDataDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    m_modeCombo.setCurrentIndex(m_entry.mode ? hextext::kHex : hextext::kAscii);
    OnSelChangeMode();
    const auto* bytes = reinterpret_cast<const uint8_t*>(m_entry.data.constData());
    m_dataEdit.setText(QString::fromUtf8(
        hextext::FormatBytes(m_entry.mode, bytes, static_cast<int>(m_entry.data.size()), true)));
    // The template gives these two no caption; screen readers still name them.
    m_modeCombo.setAccessibleName(tr("Notation"));
    m_dataEdit.setAccessibleName(tr("Packet"));
    connect(&m_modeCombo, &QComboBox::currentIndexChanged, this, &CTxDataDlg::OnSelChangeMode);
    // The focus starts on OK, the first control in tab order.
    return true;
}

void CTxDataDlg::OnSelChangeMode() {
    UpdateData(true);
    m_dataEdit.SetHexMode(m_nMode);
}

void CTxDataDlg::OnOK() {
    UpdateData(true);
    const QByteArray bytes = m_dataEdit.GetBytes(true);
    if (bytes.isEmpty()) {
        //: OK in TX DATA with an empty packet.
        AfxMessageBox(this, tr("You must have one more data."));
        m_dataEdit.setFocus(Qt::OtherFocusReason);
        return;
    }
    // The packet is kept whole: the transmit path sends any length, so nothing is cut here.
    m_entry.data = bytes;
    m_entry.mode = m_nMode;
    EndDialog(IDOK);
}
