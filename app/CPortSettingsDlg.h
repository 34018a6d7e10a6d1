#pragma once
// "Serial Configuration": the port and line settings chosen before each connection, and the
// option to send byte by byte with a pause.

#include "platform/Dialog.h"
#include "serial/CComPort.h"
#include "serial/PortSettings.h"

class CPortSettingsDlg : public platform::Dialog {
    Q_OBJECT
public:
    explicit CPortSettingsDlg(QWidget* parent = nullptr);

    int m_bTxInterval = 0;
    int m_nTxIntervalMs = 0;
    PortSelection m_selection;
    int m_nPortIndex = -1;
    int m_nBaudIndex = 5;
    int m_nDataIndex = 3;
    int m_nParityIndex = 0;
    int m_nStopIndex = 0;

    // Handlers, in the order of the message map.
    void OnSelChangePort();
    void OnSelChangeParity();
    void OnSelChangeDataBits();
    void OnSelChangeBaudRate();
    void OnSelChangeStopBits();
    void OnConnect();

    // "COM12" -> 12: the port number left when the letters C, O and M are taken out. An entry's
    // description after the name ("COM12 — FT232R USB UART") is not read.
    static int PortNumberOfName(const QString& name);
    // The port list's index of COM<number>; -1 when it is not listed.
    int PortIndex(int number);

protected:
    void DoDataExchange(platform::DataExchange& dx) override;
    bool OnInitDialog() override;

private:
    void FillPortList();
};
