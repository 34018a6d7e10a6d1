#pragma once
// "TX DATA": edits one packet of the multi-data list, its notation and its bytes. The caller
// puts the packet into m_entry before DoModal and reads it back after OK.

#include <QComboBox>

#include "TxDataEntry.h"
#include "controls/CHexAsciiEdit.h"
#include "platform/Dialog.h"

class CTxDataDlg : public platform::Dialog {
    Q_OBJECT
public:
    explicit CTxDataDlg(QWidget* parent = nullptr);

    QComboBox m_modeCombo;     // IDC_TX_DATA_MODE
    CHexAsciiEdit m_dataEdit;  // IDC_TX_EDIT
    TxDataEntry m_entry;
    int m_nMode = hextext::kHex;  // the combo's selected index

    void OnSelChangeMode();

protected:
    void DoDataExchange(platform::DataExchange& dx) override;
    bool OnInitDialog() override;
    void OnOK() override;
};
