#pragma once
// The main window's Tools > Module Profile submenu, for the Wireless UART window while it is
// open: Save Profile... (the read fields to a file), Load Profile... (a file into the write
// fields, nothing sent), Write All, Write All and Verify, and Stop Write All while one runs.
// The items live in the main window rather than in the Wireless UART window's controls, which
// stay as the design has them; a window's system menu is out of a screen reader's reach.

#include <QObject>
#include <QPointer>

#include "CWirelessUartDlg.h"

class QAction;
class QMenu;

class ProfileMenu : public QObject {
    Q_OBJECT
public:
    // Adds the submenu at the end of tools.
    ProfileMenu(QMenu* tools, QObject* parent = nullptr);

    // The window the items act on, from its opening until it goes.
    void SetWindow(CWirelessUartDlg* window);
    QMenu* Menu() const { return m_menu; }

private:
    void UpdateItems();
    void OnSave();
    void OnLoad();
    // Null when the user cancels; the key tick's answer in includeKey.
    QString ChooseFile(bool save, bool* includeKey);

    QMenu* m_menu = nullptr;
    QAction* m_saveItem = nullptr;
    QAction* m_loadItem = nullptr;
    QAction* m_writeAllItem = nullptr;
    QAction* m_verifyItem = nullptr;
    QAction* m_stopItem = nullptr;
    QPointer<CWirelessUartDlg> m_window;
};
