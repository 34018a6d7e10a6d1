#pragma once
// The about box: the program's name, icon and change history.

#include "platform/Dialog.h"

class CAboutDlg : public platform::Dialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    QString m_strHistory;

protected:
    void DoDataExchange(platform::DataExchange& dx) override;
};
