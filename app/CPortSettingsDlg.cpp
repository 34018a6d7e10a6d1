#include "CPortSettingsDlg.h"

#include <QComboBox>
#include <QLineEdit>

#include "platform/DataExchange.h"
#include "platform/MessageBox.h"
#include "res/DialogTemplates.h"
#include "serial/PortDirectory.h"

using namespace platform;

CPortSettingsDlg::CPortSettingsDlg(QWidget* parent) : Dialog(res::PortSettingsDialog(), parent) {}

void CPortSettingsDlg::DoDataExchange(DataExchange& dx) {
    DDX_Check(dx, IDC_TX_INTERVAL, m_bTxInterval);
    DDX_Text(dx, IDC_TX_INTERVAL_MS, m_nTxIntervalMs);
    DDX_CBIndex(dx, IDC_PORT, m_nPortIndex);
    DDX_CBIndex(dx, IDC_BAUD_RATE, m_nBaudIndex);
    DDX_CBIndex(dx, IDC_DATA_BITS, m_nDataIndex);
    DDX_CBIndex(dx, IDC_PARITY, m_nParityIndex);
    DDX_CBIndex(dx, IDC_STOP_BITS, m_nStopIndex);
}

bool CPortSettingsDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    // The port index briefly holds the port number: FillPortList looks for its name.
    m_nPortIndex = m_selection.port;
    m_nBaudIndex = m_selection.baudIndex;
    m_nDataIndex = m_selection.dataBitsIndex;
    m_nParityIndex = m_selection.parityIndex;
    m_nStopIndex = m_selection.stopBitsIndex;
    UpdateData(false);
    FillPortList();

    auto onSelect = [this](int id, void (CPortSettingsDlg::*handler)()) {
        // "activated" is the user's choice; a selection set by the program does not notify.
        connect(Item<QComboBox>(id), &QComboBox::activated, this,
                [this, handler] { (this->*handler)(); });
    };
    onSelect(IDC_PORT, &CPortSettingsDlg::OnSelChangePort);
    onSelect(IDC_PARITY, &CPortSettingsDlg::OnSelChangeParity);
    onSelect(IDC_DATA_BITS, &CPortSettingsDlg::OnSelChangeDataBits);
    onSelect(IDC_BAUD_RATE, &CPortSettingsDlg::OnSelChangeBaudRate);
    onSelect(IDC_STOP_BITS, &CPortSettingsDlg::OnSelChangeStopBits);
    OnClicked(IDC_CONNECT, [this] { OnConnect(); });
    return true;
}

void CPortSettingsDlg::FillPortList() {
    const QString lastName = QStringLiteral("COM%1").arg(m_nPortIndex);
    auto* ports = Item<QComboBox>(IDC_PORT);
    ports->clear();
    // The entries EnumeratePorts names, read once with their devices and descriptions.
    const std::vector<PortEntry> entries = PortDirectory().Entries();
    int remembered = 0;
    for (const PortEntry& entry : entries) {
        if (m_nPortIndex != -1 && entry.name == lastName) {
            remembered = ports->count();
        }
        // The COM name leads, so the design's reading of a choice (its number) stands.
        ports->addItem(entry.Label());
        const QString toolTip = entry.byIdPath.isEmpty()
                                    ? entry.device
                                    : entry.device + QLatin1Char('\n') + entry.byIdPath;
        ports->setItemData(ports->count() - 1, toolTip, Qt::ToolTipRole);
    }
    if (ports->count() > 0) {
        ports->setCurrentIndex(remembered);
        OnSelChangePort();
    }
    UpdateData(false);
}

void CPortSettingsDlg::OnSelChangePort() {
    UpdateData(true);
    m_selection.port = m_nPortIndex;
    m_selection.port = PortNumberOfName(Item<QComboBox>(IDC_PORT)->currentText());
}

int CPortSettingsDlg::PortIndex(int number) {
    auto* ports = Item<QComboBox>(IDC_PORT);
    for (int i = 0; i < ports->count(); ++i) {
        if (PortNumberOfName(ports->itemText(i)) == number) {
            return i;
        }
    }
    return -1;
}

int CPortSettingsDlg::PortNumberOfName(const QString& name) {
    QString digits = name;
    digits.remove(u'C').remove(u'O').remove(u'M');
    int number = 0;
    for (const QChar c : digits) {
        if (!c.isDigit()) {
            break;
        }
        number = number * 10 + c.digitValue();
    }
    return number;
}

void CPortSettingsDlg::OnSelChangeParity() {
    UpdateData(true);
    m_selection.parityIndex = m_nParityIndex;
}

void CPortSettingsDlg::OnSelChangeDataBits() {
    UpdateData(true);
    m_selection.dataBitsIndex = m_nDataIndex;
}

void CPortSettingsDlg::OnSelChangeBaudRate() {
    UpdateData(true);
    m_selection.baudIndex = m_nBaudIndex;
}

void CPortSettingsDlg::OnSelChangeStopBits() {
    UpdateData(true);
    m_selection.stopBitsIndex = m_nStopIndex;
}

void CPortSettingsDlg::OnConnect() {
    // A field that refused its text has already said so and holds the focus: asking the same
    // fields again on the way out would only repeat the prompt (or follow it with a range
    // message about a value the user never entered).
    if (!UpdateData(true)) {
        return;
    }
    if (m_bTxInterval && (m_nTxIntervalMs < 1 || m_nTxIntervalMs > 1000)) {
        //: The TX Interval (ms) field holds a number outside 1 ... 1000.
        AfxMessageBox(this, tr("0과 1000 사이의 정수를 입력하십시오."), MB_OK | MB_ICONEXCLAMATION);
        GetDlgItem(IDC_TX_INTERVAL_MS)->setFocus(Qt::OtherFocusReason);
        return;
    }
    OnOK();
}
