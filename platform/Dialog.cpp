/*
 * Turns a dialog template into a live Qt window and runs it, modal or modeless. Create makes the
 * frame and menus, then the controls, and only then calls OnInitDialog; the map from id to widget
 * filled on the way serves the lookup and text methods and, through them, the data exchange. By
 * default OK, Escape and the close button lead to OnOK or OnCancel, from there to EndDialog and
 * finally to DestroyWindow, which does its work only once. Calls from other threads pass through
 * the message gate and run on the dialog's own thread.
 */
#include "Dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

#include "ControlNames.h"
#include "DataExchange.h"
#include "DialogAccessible.h"
#include "FontSubstitutes.h"
#include "LineEditAccessible.h"
#include "MenuItemAccessible.h"
#include "MessageGate.h"
#include "NumberFieldValidator.h"
#include "PreTranslateFilter.h"
#include "ResourceSource.h"
#include "TemplateText.h"
#include "ToggleButtonAccessible.h"

// Starts as null, and nothing in the dialog code sets it, so a dialog does not become the main
// window just by being created.
platform::Dialog* g_hMainWnd = nullptr;

namespace platform {

namespace {

// Queued calls from other threads are run when this event reaches the dialog.
const QEvent::Type kRunPendingEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// Dialog units are converted with fixed base units of 6 x 12 pixels per 4 x 8 units (1.5 pixels
// per unit both ways). With them the main window shows every control within its documented
// outer heights of 580 and 679 pixels (menu bar included; the window manager's frame is its own).
constexpr int kBaseX = 6;
constexpr int kBaseY = 12;

// MakeControl stores the template's id on the widget under this property name, and GetDlgCtrlID
// reads it back; both must use the same name.
const char* const kIdProperty = "dlgCtrlId";

// The object a dialog bound to control id, as the class the control's kind needs. An object of
// another class is a programming error worth seeing at once, before anything uses it.
template <class T>
T* BoundAs(QWidget* bound, int id) {
    // The cast accepts subclasses too, so an application's own class derived from QLineEdit can
    // stand in for a text field. A QLabel bound to that id would end the program here.
    auto* widget = qobject_cast<T*>(bound);
    if (!widget) {
        qFatal("control %d is bound to a widget of the wrong kind", id);
    }
    return widget;
}

}  // namespace

Dialog::Dialog(const DialogTemplate& dialogTemplate, QWidget* parent)
    : QDialog(parent), m_template(dialogTemplate) {
    // The gate calls this function to wake the dialog. Posting an event is allowed from any
    // thread, and Qt delivers it on the dialog's thread, where event() runs the pending calls.
    m_gate = std::make_shared<MessageGate>(
        [this] { QCoreApplication::postEvent(this, new QEvent(kRunPendingEvent)); });
    // These installs run again for each dialog constructed, so they have to tolerate repetition.
    // They come before any control of this dialog exists.
    PreTranslateFilter::Install();
    ToggleButtonAccessible::InstallFactory();
    LineEditAccessible::InstallFactory();
    MenuItemAccessible::InstallFactory();
    DialogAccessible::InstallFactory();
    InstallFontSubstitutes();
}

Dialog::~Dialog() {
    // Closing here covers a dialog that is deleted without DestroyWindow. After a normal end the
    // gate has been closed already, so Close is called a second time.
    m_gate->Close();
}

QRect Dialog::MapDialogRect(int x, int y, int cx, int cy) {
    // The multiplication comes before the division, so fractions are lost only once: a width of 7
    // units gives 42 / 4 = 10 pixels, while 50 x 14 units give exactly 75 x 21. Position and size
    // are rounded down separately, so neighbouring controls can end up a pixel apart.
    return QRect(x * kBaseX / 4, y * kBaseY / 8, cx * kBaseX / 4, cy * kBaseY / 8);
}

QSize Dialog::MapDialogSize(int cx, int cy) {
    return QSize(cx * kBaseX / 4, cy * kBaseY / 8);
}

// Only the pointer is noted here, during the Bind pass. MakeControl later uses that object instead
// of creating a widget; binding the same id twice keeps the last object.
void Dialog::BindControl(int id, QWidget* widget) {
    m_bound.insert(id, widget);
}

void Dialog::DoDataExchange(DataExchange&) {}

bool Dialog::OnInitDialog() {
    UpdateData(false);
    return true;
}

LRESULT Dialog::WindowProc(unsigned, WPARAM, LPARAM) {
    return 0;
}

void Dialog::OnCommand(unsigned) {}

void Dialog::OnSysCommand(unsigned command) {
    QWindow* window = windowHandle();
    // The low four bits of a system command are reserved for the system, so they are masked off
    // before comparing: 0xF063 is handled as 0xF060. Commands an application adds to the window
    // menu fall through to the default and do nothing here.
    switch (command & 0xFFF0) {
        case SC_MINIMIZE:
            showMinimized();
            break;
        case SC_MAXIMIZE:
            showMaximized();
            break;
        case SC_RESTORE:
            showNormal();
            break;
        case SC_CLOSE:
            close();
            break;
        case SC_MOVE:
            // Moving and resizing are handed to the window manager through the native window,
            // which does not exist until the dialog has been given one, hence the null check.
            if (window) {
                window->startSystemMove();
            }
            break;
        case SC_SIZE:
            if (window) {
                window->startSystemResize(Qt::BottomEdge | Qt::RightEdge);
            }
            break;
        default:
            break;
    }
}

void Dialog::OnOK() {
    // A refused field keeps the dialog open, with the focus already on that field.
    if (UpdateData(true)) {
        EndDialog(IDOK);
    }
}

void Dialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void Dialog::OnClose() {
    OnCancel();
}

bool Dialog::PreTranslateMessage(QWidget*, QEvent*) {
    return false;
}

// Fields listed before the refused one have already been stored when this returns false, so a
// failed save can leave the members partly updated. The refused id is written only on failure; a
// later success does not clear it, so it means something only right after a false result.
bool Dialog::UpdateData(bool saveAndValidate, bool quiet) {
    DataExchange dx(
        *this, saveAndValidate ? DataExchange::Pass::ToMembers : DataExchange::Pass::ToControls,
        quiet);
    try {
        DoDataExchange(dx);
    } catch (const DataExchangeFailure& failure) {
        m_nRefusedField = failure.id;
        return false;
    }
    return true;
}

LRESULT Dialog::SendMessage(unsigned message, WPARAM wParam, LPARAM lParam) {
    // On the dialog's own thread the handler is called directly, because a call queued there would
    // depend on an event that this same thread still has to deliver.
    if (QThread::currentThread() == thread()) {
        return WindowProc(message, wParam, lParam);
    }
    return m_gate->Call(
        [this, message, wParam, lParam] { return WindowProc(message, wParam, lParam); });
}

LRESULT Dialog::SendCall(const std::function<LRESULT()>& call) {
    if (QThread::currentThread() == thread()) {
        return call();
    }
    return m_gate->Call(call);
}

bool Dialog::event(QEvent* event) {
    if (event->type() == kRunPendingEvent) {
        m_gate->RunPending();
        return true;
    }
    return QDialog::event(event);
}

// --- building -------------------------------------------------------------------------------

bool Dialog::Create() {
    // A second call is harmless: DoModal on a dialog already created does not build it again.
    if (m_bCreated) {
        return true;
    }
    Build();
    // Bound objects, frame and menus exist at this point but no controls, so GetDlgItem finds
    // nothing inside OnCreate. A result of -1 leaves m_bCreated unset, and DestroyWindow then
    // skips OnDestroy.
    if (OnCreate() == -1) {
        return false;
    }
    BuildControls();
    // Set before OnInitDialog, so that a handler which destroys the dialog from there still gets
    // its OnDestroy call.
    m_bCreated = true;
    const bool focusFirst = OnInitDialog();
    // Runs after OnInitDialog so that names which that handler gives to combo boxes are taken into
    // account.
    DescribeUnlabelledComboBoxes(m_client);
    if (focusFirst) {
        FocusFirstControl();
    }
    return true;
}

void Dialog::Build() {
    // The Bind pass must come before BuildControls, which asks for the bound objects. No control
    // exists yet and no catch surrounds the call, so an override of DoDataExchange must not read
    // controls or call Fail in this pass.
    DataExchange binding(*this, DataExchange::Pass::Bind);
    DoDataExchange(binding);

    // CustomizeWindowHint switches off Qt's default title bar buttons, so the window asks only for
    // those the template's style bits add below.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (m_template.style & kDlgSysMenu) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    if (m_template.style & kDlgMinimizeBox) {
        flags |= Qt::WindowMinimizeButtonHint;
    }
    if (m_template.style & kDlgMaximizeBox) {
        flags |= Qt::WindowMaximizeButtonHint;
    }
    setWindowFlags(flags);
    setWindowTitle(DialogText(m_template.caption));
    setSizeGripEnabled(false);
    QFont font(QString::fromUtf8(m_template.fontFace));
    font.setPointSize(m_template.fontPointSize);
    setFont(font);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (m_template.menuId != 0) {
        BuildMenuBar(m_template.menuId);
        layout->setMenuBar(m_menuBar);
    }
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    layout->addWidget(m_client);
    const QSize clientSize = MapDialogSize(m_template.cx, m_template.cy);
    // The menu bar's height is added on top of the client area, so the controls keep the full size
    // the template gives them. A client of 300 pixels with a bar of 22 makes a window 322 high.
    const int menuHeight = m_menuBar ? m_menuBar->sizeHint().height() : 0;
    m_client->resize(clientSize);
    if (m_template.style & kDlgSizingBorder) {
        resize(clientSize.width(), clientSize.height() + menuHeight);
    } else {
        setFixedSize(clientSize.width(), clientSize.height() + menuHeight);
    }
    if (m_template.style & kDlgSysMenu) {
        BuildSystemMenu();
    }
}

void Dialog::BuildControls() {
    QButtonGroup* radioGroup = nullptr;
    for (const ControlTemplate& control : m_template.controls) {
        QWidget* widget = MakeControl(control, radioGroup);
        // Ids of -1 mark controls nobody looks up, and they stay out of the map. When an id occurs
        // twice, the first control in the template keeps it, and GetDlgItem never returns the
        // second.
        if (control.id != -1 && !m_items.contains(control.id)) {
            m_items.insert(control.id, widget);
        }
    }
    ApplyControlNames(m_template, m_items, m_client);
}

// Makes one control, or takes over the object bound to its id, then applies what all kinds share:
// parent, id, geometry, state and stacking. radioGroup is carried from call to call by
// BuildControls, so the result depends on the template's order.
QWidget* Dialog::MakeControl(const ControlTemplate& control, QButtonGroup*& radioGroup) {
    const QString text = DialogText(control.text);
    const std::uint32_t style = control.style;
    QWidget* bound = m_bound.value(control.id, nullptr);
    QWidget* widget = nullptr;
    // Any other control ends the current run of radio buttons. With radios A, B, C, then a check
    // box, then radio D, the first three share a group and D starts a new one even without kGroup.
    if (control.kind != ControlKind::RadioButton) {
        radioGroup = nullptr;
    }
    switch (control.kind) {
        case ControlKind::PushButton:
        case ControlKind::DefPushButton: {
            auto* button = bound ? BoundAs<QPushButton>(bound, control.id) : new QPushButton;
            button->setText(text);
            button->setDefault(control.kind == ControlKind::DefPushButton);
            RouteStandardButton(button, control.id);
            widget = button;
            break;
        }
        case ControlKind::CheckBox: {
            if (style & kPushLike) {
                auto* button = bound ? BoundAs<QPushButton>(bound, control.id) : new QPushButton;
                button->setCheckable(true);
                button->setText(text);
                widget = button;
                break;
            }
            auto* box = bound ? BoundAs<QCheckBox>(bound, control.id) : new QCheckBox;
            box->setText(text);
            widget = box;
            break;
        }
        case ControlKind::RadioButton: {
            auto* radio = bound ? BoundAs<QRadioButton>(bound, control.id) : new QRadioButton;
            radio->setText(text);
            if (!radioGroup || (style & kGroup)) {
                // The dialog owns the group. Buttons are added in template order, which is the
                // order DDX_Radio counts in.
                radioGroup = new QButtonGroup(this);
            }
            radioGroup->addButton(radio);
            widget = radio;
            break;
        }
        case ControlKind::GroupBox: {
            auto* box = new QGroupBox(text);
            box->setFocusPolicy(Qt::NoFocus);
            widget = box;
            break;
        }
        case ControlKind::Text: {
            auto* label = bound ? BoundAs<QLabel>(bound, control.id) : new QLabel;
            label->setText(text);
            // Plain text keeps Qt from treating a caption that contains tags as rich text.
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(((style & kRight) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
            widget = label;
            break;
        }
        case ControlKind::Edit: {
            if (style & kMultiLine) {
                auto* edit =
                    bound ? BoundAs<QPlainTextEdit>(bound, control.id) : new QPlainTextEdit;
                edit->setPlainText(text);
                edit->setReadOnly(style & kReadOnly);
                edit->setVerticalScrollBarPolicy((style & kVScroll) ? Qt::ScrollBarAlwaysOn
                                                                    : Qt::ScrollBarAsNeeded);
                widget = edit;
                break;
            }
            auto* edit = bound ? BoundAs<QLineEdit>(bound, control.id) : new QLineEdit;
            edit->setText(text);
            if (style & kReadOnly) {
                edit->setReadOnly(true);
                // Read-only fields look like the window behind them, as users know them.
                QPalette palette = edit->palette();
                palette.setColor(QPalette::Base, palette.color(QPalette::Window));
                edit->setPalette(palette);
            }
            if (style & kCenter) {
                edit->setAlignment(Qt::AlignCenter);
            } else if (style & kRight) {
                edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            if (style & kNumber) {
                // The field is the validator's parent, so the two are deleted together.
                edit->setValidator(new NumberFieldValidator(edit));
            }
            widget = edit;
            break;
        }
        case ControlKind::DropList:
        case ControlKind::DropDown: {
            auto* combo = bound ? BoundAs<QComboBox>(bound, control.id) : new QComboBox;
            if (control.kind == ControlKind::DropDown) {
                // Typed text stays typed text: the list's items are the template's alone.
                combo->setEditable(true);
                combo->setInsertPolicy(QComboBox::NoInsert);
            }
            QStringList items;
            for (const char* item : control.items) {
                items << DialogText(item);
            }
            if (style & kSorted) {
                items.sort(Qt::CaseInsensitive);
            }
            combo->addItems(items);
            // Qt selects the first item when items are added to an empty list. Clearing that makes
            // the box start with no selection, which DDX_CBIndex reports as -1.
            combo->setCurrentIndex(-1);
            widget = combo;
            break;
        }
        case ControlKind::ListView: {
            // A bound list is a list kit of the application's own and sets itself up.
            if (bound) {
                widget = BoundAs<QAbstractItemView>(bound, control.id);
                break;
            }
            auto* list = new QTreeWidget;
            list->setRootIsDecorated(false);
            list->setSelectionMode(QAbstractItemView::SingleSelection);
            // The list starts without columns; the dialog's own code has to add them before rows
            // can show anything.
            list->setColumnCount(0);
            widget = list;
            break;
        }
        case ControlKind::Bitmap:
        case ControlKind::Icon: {
            auto* picture = new QLabel;
            const QRect rect = MapDialogRect(control.x, control.y, control.cx, control.cy);
            const ResourceSource* resources = m_template.resources;
            // A template without resources gets an empty picture instead of a failure. Bitmaps are
            // stretched to the control's rectangle, ignoring their proportions, while icons are
            // requested at 32 x 32 and not scaled.
            const QPixmap pixmap = resources == nullptr ? QPixmap()
                                   : control.kind == ControlKind::Bitmap
                                       ? resources->LoadBitmap(control.resourceId)
                                       : resources->LoadIcon(control.resourceId).pixmap(32, 32);
            picture->setPixmap(
                control.kind == ControlKind::Bitmap
                    ? pixmap.scaled(rect.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    : pixmap);
            widget = picture;
            break;
        }
        case ControlKind::WhiteRect: {
            auto* frame = new QFrame;
            frame->setAutoFillBackground(true);
            QPalette palette = frame->palette();
            palette.setColor(QPalette::Window, Qt::white);
            frame->setPalette(palette);
            widget = frame;
            break;
        }
        case ControlKind::EtchedFrame: {
            auto* frame = new QFrame;
            frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
            widget = frame;
            break;
        }
        case ControlKind::GrayRect:
        case ControlKind::GrayFrame: {
            auto* frame = new QFrame;
            QPalette palette = frame->palette();
            // Both colour roles are set because the two kinds use different ones: the filled
            // rectangle paints its background with Window, the plain frame draws its line with
            // WindowText.
            palette.setColor(QPalette::Window, palette.color(QPalette::Mid));
            palette.setColor(QPalette::WindowText, palette.color(QPalette::Mid));
            frame->setPalette(palette);
            if (control.kind == ControlKind::GrayRect) {
                frame->setAutoFillBackground(true);
            } else {
                frame->setFrameStyle(QFrame::Box | QFrame::Plain);
            }
            widget = frame;
            break;
        }
    }
    // New widgets have no parent until here. Setting the parent hides a widget, and showing one
    // before it would open a separate window, so visibility is decided further down.
    widget->setParent(m_client);
    widget->setProperty(kIdProperty, control.id);
    QRect rect = MapDialogRect(control.x, control.y, control.cx, control.cy);
    if (control.kind == ControlKind::DropList || control.kind == ControlKind::DropDown) {
        // The template's height includes the dropped-down list; the closed box is one line.
        rect.setHeight(std::min(rect.height(), widget->sizeHint().height()));
    }
    widget->setGeometry(rect);
    if (control.kind == ControlKind::Text || control.kind == ControlKind::CheckBox ||
        control.kind == ControlKind::RadioButton || control.kind == ControlKind::DropList ||
        control.kind == ControlKind::DropDown) {
        // The text is fitted to the template's width once the widget has its final geometry.
        FitTextToWidth(widget, rect.width());
    }
    widget->setEnabled(!(style & kDisabled));
    widget->setVisible(!(style & kHidden));
    const bool frame =
        control.kind == ControlKind::GroupBox || control.kind == ControlKind::EtchedFrame ||
        control.kind == ControlKind::GrayRect || control.kind == ControlKind::GrayFrame;
    if (frame || control.kind == ControlKind::Text || control.kind == ControlKind::Bitmap ||
        control.kind == ControlKind::Icon) {
        // Frames and static texts take no clicks, as on the desktop the templates were drawn
        // for, and frames lie beneath the controls they surround.
        widget->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (frame) {
            // Each lowered frame goes beneath all its siblings so far, so of two frames the later
            // one in the template lies at the bottom.
            widget->lower();
        }
    }
    return widget;
}

void Dialog::RouteStandardButton(QPushButton* button, int id) {
    // As in the framework the dialogs were designed for, OK and Cancel need no entry of their
    // own: a click on them (the default button's by Enter too) runs OnOK or OnCancel.
    if (id == IDOK) {
        // This connection exists before OnInitDialog, so a handler added there with OnClicked for
        // the same id runs after OnOK and does not replace it.
        connect(button, &QAbstractButton::clicked, this, [this] { OnOK(); });
    } else if (id == IDCANCEL) {
        connect(button, &QAbstractButton::clicked, this, [this] { OnCancel(); });
    }
}

void Dialog::BuildMenuBar(int menuId) {
    // With no resources or no menu of that id no bar is made, and Build then counts its height as
    // 0.
    const MenuTemplate* menu =
        m_template.resources != nullptr ? m_template.resources->FindMenu(menuId) : nullptr;
    if (!menu) {
        return;
    }
    m_menuBar = new QMenuBar(this);
    for (const PopupTemplate& popup : menu->popups) {
        QMenu* qmenu = m_menuBar->addMenu(MenuText(popup.text));
        for (const MenuItemTemplate& item : popup.items) {
            // A command of 0 stands for a separator, so no real menu item can use that value.
            if (item.command == 0) {
                qmenu->addSeparator();
                continue;
            }
            const unsigned command = item.command;
            QAction* action = qmenu->addAction(MenuText(item.text));
            action->setData(command);
            connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
        }
    }
}

void Dialog::BuildSystemMenu() {
    // A Linux window manager owns the title bar's window menu, so the window keeps a menu of its
    // own with the usual items, opened with Alt+Space. Its commands (the items below and any the
    // application appends) all go through OnSysCommand, as the desktop's window menu would.
    m_systemMenu = new QMenu(this);
    //: What a screen reader says of the window menu (Alt+Space), which it lists in the window.
    m_systemMenu->setTitle(tr("Window menu"));
    struct Item {
        unsigned command;
        const char* text;
    };
    //: The window menu (Alt+Space); & marks the access key, the text after the tab a shortcut.
    const Item items[] = {
        {SC_RESTORE, QT_TR_NOOP("&Restore")},    {SC_MOVE, QT_TR_NOOP("&Move")},
        {SC_SIZE, QT_TR_NOOP("&Size")},          {SC_MINIMIZE, QT_TR_NOOP("Mi&nimize")},
        {SC_MAXIMIZE, QT_TR_NOOP("Ma&ximize")},  {0, nullptr},
        {SC_CLOSE, QT_TR_NOOP("&Close\tAlt+F4")}};
    for (const Item& item : items) {
        if (item.command == 0) {
            m_systemMenu->addSeparator();
            continue;
        }
        QAction* action = m_systemMenu->addAction(tr(item.text));
        action->setData(item.command);
        if (item.command == SC_SIZE) {
            // Size stays disabled unless the template has a sizing border, since Build otherwise
            // fixes the window's size.
            action->setEnabled(m_template.style & kDlgSizingBorder);
        }
        if (item.command == SC_MAXIMIZE) {
            action->setEnabled(false);
        }
    }
    // One connection on the menu as a whole also catches items appended later, as long as their
    // data holds the command. An item without data arrives as 0, which OnSysCommand ignores.
    connect(m_systemMenu, &QMenu::triggered, this,
            [this](QAction* action) { OnSysCommand(action->data().toUInt()); });
}

void Dialog::FocusFirstControl() {
    for (const ControlTemplate& control : m_template.controls) {
        QWidget* widget = m_items.value(control.id, nullptr);
        // The dialog itself is usually not shown yet, so isVisible would be false for all
        // controls; isVisibleTo asks whether the control will show once the dialog does. Template
        // order decides which one is first, and controls with id -1 are passed over.
        if (widget && widget->isVisibleTo(this) && widget->isEnabled() &&
            widget->focusPolicy() != Qt::NoFocus && control.kind != ControlKind::Text) {
            widget->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

// --- running ---------------------------------------------------------------------------------

int Dialog::DoModal() {
    // A result of -1 means the dialog was never run.
    if (!Create()) {
        DestroyWindow();
        return -1;
    }
    // From here on EndDialog only ends the event loop, and the cleanup is left to the
    // DestroyWindow call after exec.
    m_bModal = true;
    // Modal to its own window chain only (the parent it was given, which it blocks while it
    // runs): a modeless window of the application stays usable, as on the desktop the design was
    // made for. A dialog without a parent blocks the whole program.
    setWindowModality(Qt::WindowModal);
    const int result = QDialog::exec();
    DestroyWindow();
    return result;
}

void Dialog::EndDialog(int result) {
    if (m_bModal) {
        // QDialog::done ends exec with this result. Calling accept or reject instead would lead
        // back into OnOK or OnCancel, because both are overridden here.
        QDialog::done(result);
    } else {
        DestroyWindow();
    }
}

void Dialog::DestroyWindow() {
    if (m_bDestroyed) {
        return;
    }
    // Set before anything else, so that a handler which closes the dialog again during the cleanup
    // returns at once. The gate is closed next, before OnDestroy starts to take things down.
    m_bDestroyed = true;
    m_gate->Close();
    if (m_bCreated) {
        OnDestroy();
    }
    hide();
    if (!m_bModal) {
        // Comes last for a modeless dialog, and this method touches no member after it. A modal
        // dialog skips it because DoModal is still running on the object.
        PostNcDestroy();
    }
}

void Dialog::closeEvent(QCloseEvent* event) {
    // Qt must not hide the window by itself: OnClose decides, and an override that does nothing
    // keeps the dialog open. When it does end, DestroyWindow does the hiding.
    event->ignore();
    if (!m_bDestroyed) {
        OnClose();
    }
}

void Dialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        OnCancel();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Dialog::reject() {
    // Qt's own ways of dismissing a dialog arrive here, so they too go through OnCancel and can be
    // refused by an override.
    OnCancel();
}

void Dialog::accept() {
    OnOK();
}

// --- lookup ----------------------------------------------------------------------------------

QWidget* Dialog::GetDlgItem(int id) const {
    return m_items.value(id, nullptr);
}

void Dialog::OnClicked(int id, std::function<void()> handler) {
    // The button must already be in the map, so this belongs in OnInitDialog or later, not in a
    // constructor. A second handler for the same id is added to the first.
    connect(Item<QAbstractButton>(id), &QAbstractButton::clicked, this, std::move(handler));
}

// Gives 0 for null and for widgets that are not template controls, such as the inner text field of
// an editable combo box. Controls without an id of their own give -1.
int Dialog::GetDlgCtrlID(const QWidget* widget) const {
    if (!widget) {
        return 0;
    }
    const QVariant id = widget->property(kIdProperty);
    return id.isValid() ? id.toInt() : 0;
}

void Dialog::SetDlgItemText(int id, const QString& text) {
    QWidget* widget = GetDlgItem(id);
    // Picks the setter by class, and an unknown id changes nothing. Widgets of other classes keep
    // the text in a property named "text", where GetDlgItemText looks for it.
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(text);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
        // A multi-line field's line breaks are "\r\n" to the program.
        plain->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    } else if (widget) {
        widget->setProperty("text", text);
    }
}

QString Dialog::GetDlgItemText(int id) const {
    QWidget* widget = GetDlgItem(id);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        return edit->text();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        return button->text();
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        return label->text();
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
        // The reverse of the conversion in SetDlgItemText: "a\nb" in the field is returned as
        // "a\r\nb", one character longer, which matters to callers that count characters.
        return plain->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
    }
    return widget ? widget->property("text").toString() : QString();
}

void Dialog::EnableDlgItem(int id, bool enable) {
    if (QWidget* widget = GetDlgItem(id)) {
        widget->setEnabled(enable);
    }
}

Dialog* OwnerDialog(QWidget* widget) {
    // window() climbs to the top-level widget, so this works from any depth inside a dialog. A
    // widget in a window of another kind, an open popup menu for instance, gives null.
    return widget ? qobject_cast<Dialog*>(widget->window()) : nullptr;
}

}  // namespace platform
