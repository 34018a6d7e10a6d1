#pragma once
// The dialog window the application code is written against: built from a template table, with
// id -> widget, data exchange, user messages that any thread may send synchronously, a menu bar,
// a window menu and the pre-translation of input before the focused control sees it.

#include <QDialog>
#include <QMap>
#include <functional>
#include <memory>

#include "DialogTemplate.h"
#include "Messages.h"

class QMenuBar;
class QMenu;
class QButtonGroup;
class QPushButton;

namespace platform {

class DataExchange;
class MessageGate;

class Dialog : public QDialog {
    Q_OBJECT
public:
    // Derived windows name the message types without the namespace, as handlers always have.
    using LRESULT = platform::LRESULT;
    using WPARAM = platform::WPARAM;
    using LPARAM = platform::LPARAM;

    explicit Dialog(const DialogTemplate& dialogTemplate, QWidget* parent = nullptr);
    ~Dialog() override;

    // Runs the dialog modally; returns the code given to EndDialog. The window is destroyed
    // (OnDestroy runs) before this returns.
    int DoModal();
    // Creates the dialog as a modeless window (built and initialised, not yet shown).
    bool Create();
    // Ends a modal run with a result, or destroys a modeless dialog.
    void EndDialog(int result);
    // Destroys the window: OnDestroy runs once, later messages from other threads return 0.
    void DestroyWindow();
    bool IsDestroyed() const { return m_bDestroyed; }

    // Synchronous from any thread. On the dialog's thread a direct call; from another thread the
    // call is queued to the dialog's thread and the caller waits. Once the window is being
    // destroyed, waiting callers are released with 0 and later calls return 0 at once.
    LRESULT SendMessage(unsigned message, WPARAM wParam = 0, LPARAM lParam = 0);
    // The same for a call that is no message: a worker thread's access to the window's controls,
    // run on the window's thread while the worker waits; 0 without running it once the window is
    // being destroyed.
    LRESULT SendCall(const std::function<LRESULT()>& call);

    // Exchanges control values with the members; false when a field refused its text. A quiet
    // exchange refuses without the prompt.
    bool UpdateData(bool saveAndValidate = true, bool quiet = false);
    // The field that refused its text in the last failed exchange.
    int LastRefusedField() const { return m_nRefusedField; }

    QWidget* GetDlgItem(int id) const;
    template <class T>
    T* Item(int id) const {
        return qobject_cast<T*>(GetDlgItem(id));
    }
    int GetDlgCtrlID(const QWidget* widget) const;
    void SetDlgItemText(int id, const QString& text);
    QString GetDlgItemText(int id) const;
    void EnableDlgItem(int id, bool enable);
    // Runs handler on every click of the button (push button, check box, radio button) id.
    void OnClicked(int id, std::function<void()> handler);
    // The area below the menu bar; control positions are in its coordinates.
    QWidget* Client() const { return m_client; }
    QMenuBar* MenuBar() const { return m_menuBar; }
    // The window menu (Alt+Space); null when the template has no system menu.
    QMenu* SystemMenu() const { return m_systemMenu; }
    // Converts dialog units to client pixels.
    static QRect MapDialogRect(int x, int y, int cx, int cy);
    static QSize MapDialogSize(int cx, int cy);

    // Registered by DDX_Control during the binding pass: the widget object that stands for the
    // control with this id when the template is built.
    void BindControl(int id, QWidget* widget);

    // Input pre-translation: called for every key press aimed at a widget of this window before
    // the widget sees it. Return true to consume the event.
    virtual bool PreTranslateMessage(QWidget* target, QEvent* event);

protected:
    // Hooks in the order the platform runs them.
    virtual int OnCreate() { return 0; }  // before the controls exist; -1 stops the creation
    virtual void DoDataExchange(DataExchange& dx);
    virtual bool OnInitDialog();  // default: exchange members into the controls
    virtual LRESULT WindowProc(unsigned message, WPARAM wParam, LPARAM lParam);
    virtual void OnCommand(unsigned command);     // menu commands
    virtual void OnSysCommand(unsigned command);  // window-menu commands; default carries them out
    // Buttons IDOK and IDCANCEL run these when clicked; a dialog that gives them another job
    // overrides them rather than connecting the buttons itself.
    virtual void OnOK();      // default: exchange into the members, end with IDOK on success
    virtual void OnCancel();  // default: end with IDCANCEL
    virtual void OnClose();   // the close box, Alt+F4: default is OnCancel
    virtual void OnDestroy() {}
    // Modeless dialogs: called after the window is destroyed; the default does nothing.
    virtual void PostNcDestroy() {}

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;
    void accept() override;
    bool event(QEvent* event) override;

private:
    void Build();
    void BuildControls();
    QWidget* MakeControl(const ControlTemplate& control, QButtonGroup*& radioGroup);
    void RouteStandardButton(QPushButton* button, int id);
    void BuildMenuBar(int menuId);
    void BuildSystemMenu();
    void FocusFirstControl();

    const DialogTemplate& m_template;
    QWidget* m_client = nullptr;
    QMenuBar* m_menuBar = nullptr;
    QMenu* m_systemMenu = nullptr;
    QMap<int, QWidget*> m_items;
    QMap<int, QWidget*> m_bound;
    std::shared_ptr<MessageGate> m_gate;
    bool m_bCreated = false;
    bool m_bDestroyed = false;
    bool m_bModal = false;
    int m_nRefusedField = 0;
};

// The dialog window a widget is shown in, or null.
Dialog* OwnerDialog(QWidget* widget);

}  // namespace platform

// The main window, published by it during its initialisation and cleared when it goes, for the
// application's quit path (--quit-after), which closes it. Nothing else reads it: every dialog and
// box the program opens is given its parent or owner explicitly, and the Wireless UART window
// reaches the main window only through its ModuleLink.
extern platform::Dialog* g_hMainWnd;
