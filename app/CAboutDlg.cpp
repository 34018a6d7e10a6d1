/*
 * Builds the history as one translated string at construction, which the dialog's data exchange
 * then puts into its history control.
 */
#include "CAboutDlg.h"

#include "platform/DataExchange.h"
#include "res/DialogTemplates.h"

CAboutDlg::CAboutDlg(QWidget* parent) : Dialog(res::AboutDialog(), parent) {
    //: The program's history, the design's own words; the English catalogue mends their English.
    m_strHistory =
        tr("\r\n 2005.11.22 Period Value kill focus. \r\n"
           "\r\n 2005.12.02 After send all packet, it is recorded log. \r\n"
           "\r\n 2005.12.07 Log Limit Size(10*1024*1024) \r\n"
           "\r\n 2005.12.26 DCB.fParity Enable \r\n"
           "\r\n 2006.05.10 Send multi-data \r\n"
           "\r\n 2006.07.25 Wireless UART added. \r\n");
}

void CAboutDlg::DoDataExchange(platform::DataExchange& dx) {
    // Works in both directions: UpdateData(false) shows the member, while UpdateData(true) would
    // overwrite it with the control's text.
    DDX_Text(dx, IDC_HISTORY, m_strHistory);
}
