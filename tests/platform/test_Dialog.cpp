// The platform dialog: templates built into widgets, data exchange, messages between threads,
// message boxes and the window menu.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <utility>

#include "platform/DataExchange.h"
#include "platform/Dialog.h"
#include "platform/MessageBox.h"
#include "platform/MessageBoxRecorder.h"
#include "platform/WorkerThread.h"
#include "support/QtTestApp.h"

using namespace platform;
using testing_support::QtApp;
using testing_support::WaitUntil;

namespace {

// Exercises dialogs made from static templates: a test derives a small class from Dialog, calls
// Create() or DoModal(), and then looks at the real widgets through their control ids. Values
// travel between members and controls through DoDataExchange(), which Create() already runs once
// towards the controls and UpdateData(true) runs back. Messages reach WindowProc() directly on the
// dialog's own thread and through its event loop from another one, so a test with a waiting sender
// has to keep that loop running. DoModal() blocks, so whatever ends a modal window is registered
// with WhenModalShown() before the call. Message boxes are either collected by a
// MessageBoxRecorder or closed by such a watcher.
const unsigned WM_TEST = WM_USER + 77;

// The function-local static is built on the first call and lives until the program ends, so the
// reference stays valid for each dialog made from it. The tests depend on the ids, the item order
// and the coordinates here: a control moved or inserted changes the expected geometry, tab order
// and radio grouping.
const DialogTemplate& TestTemplate() {
    static const DialogTemplate t{
        900,
        "Test window",
        200,
        100,
        "MS Sans Serif",
        8,
        kDlgSysMenu,
        0,
        {
            {10, ControlKind::PushButton, "Go", 4, 4, 40, 14},
            {-1, ControlKind::Text, "Label", 50, 4, 40, 8},
            {11, ControlKind::Edit, "", 4, 24, 40, 12, kNumber},
            {12, ControlKind::CheckBox, "Check", 50, 24, 40, 12},
            {13, ControlKind::RadioButton, "A", 4, 40, 30, 12, kGroup},
            {14, ControlKind::RadioButton, "B", 40, 40, 30, 12},
            {15, ControlKind::RadioButton, "C", 4, 56, 30, 12, kGroup},
            {16, ControlKind::RadioButton, "D", 40, 56, 30, 12},
            {17, ControlKind::DropList, "", 80, 40, 40, 50, kSorted, {"2", "1.5", "1"}},
            {18, ControlKind::Edit, "", 130, 40, 40, 12},
            {19, ControlKind::WhiteRect, "", 130, 60, 40, 20, kHidden},
            {-1, ControlKind::EtchedFrame, "", 0, 0, 100, 30},
            {-1, ControlKind::GroupBox, "Group", 0, 0, 100, 30},
        }};
    return t;
}

// Each member starts with a value that can be told apart once it is in its control, so a test can
// check the first exchange without setting anything up. The counters are public because the tests
// read them from outside after messages and destruction.
class TestDialog : public Dialog {
public:
    TestDialog() : Dialog(TestTemplate()) {}
    int m_nNumber = 7;
    int m_bCheck = 1;
    // Radio members hold an index within the group, not a control id: 1 is the second button after
    // the group flag, control 14.
    int m_nFirstGroup = 1;
    // -1 stands for no selection, so neither 15 nor 16 is ticked after Create().
    int m_nSecondGroup = -1;
    // Index into the list as sorted, not as the template lists it: 2 selects "2", which the
    // template gives first.
    int m_nCombo = 2;
    QString m_text = QStringLiteral("hello");
    int m_nDestroyed = 0;
    // Atomic, unlike the other counters, because the message tests involve a second thread.
    std::atomic<int> m_nHandled{0};
    std::function<void()> m_onTestMessage;

protected:
    // The order matters to the tests: control 11 comes first, so when its text is refused the
    // members after it, such as m_bCheck, keep their old values. The two radio calls name only the
    // first button of each group.
    void DoDataExchange(DataExchange& dx) override {
        DDX_Text(dx, 11, m_nNumber);
        DDX_Check(dx, 12, m_bCheck);
        DDX_Radio(dx, 13, m_nFirstGroup);
        DDX_Radio(dx, 15, m_nSecondGroup);
        DDX_CBIndex(dx, 17, m_nCombo);
        DDX_Text(dx, 18, m_text);
    }
    // The answer is computed from both parameters, so a sender can tell that its own arguments
    // arrived and that the result came back: 40 and 2 give 42. Everything else goes on to the base
    // class, without which the dialog would lose its normal handling.
    LRESULT WindowProc(unsigned message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_TEST) {
            ++m_nHandled;
            if (m_onTestMessage) {
                m_onTestMessage();
            }
            return static_cast<LRESULT>(wParam) + lParam;
        }
        return Dialog::WindowProc(message, wParam, lParam);
    }
    // Counts the calls so that tests can show the window is torn down exactly once, also when
    // DestroyWindow() is called again.
    void OnDestroy() override { ++m_nDestroyed; }
};

class DialogTest : public ::testing::Test {
protected:
    // Qt needs its application object before the first widget is constructed, so this runs ahead
    // of each test body.
    void SetUp() override { QtApp(); }
};

}  // namespace

TEST_F(DialogTest, BuildsEveryControlAtItsPlaceInTabOrder) {
    TestDialog dlg;
    ASSERT_TRUE(dlg.Create());
    // 1.5 pixels per dialog unit both ways.
    EXPECT_EQ(dlg.GetDlgItem(11)->geometry(), QRect(6, 36, 60, 18));
    // The template's 200 by 100 units become 300 by 150 pixels. The client widget is measured, not
    // the dialog around it.
    EXPECT_EQ(dlg.Client()->size(), QSize(300, 150));
    EXPECT_EQ(dlg.GetDlgCtrlID(dlg.GetDlgItem(14)), 14);
    // The dialog has not been shown, so isVisible() would be false for every control.
    // isVisibleTo() asks whether the control would appear if the dialog did, which singles out the
    // hidden flag.
    EXPECT_FALSE(dlg.GetDlgItem(19)->isVisibleTo(&dlg));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Test window"));

    // Tab order follows the template: button, edit, check box, first radio group...
    QWidget* w = dlg.GetDlgItem(10);
    std::vector<int> order;
    for (int i = 0; i < 5; ++i) {
        order.push_back(dlg.GetDlgCtrlID(w));
        // Steps at least once, then on past widgets that take no focus, such as labels and frames,
        // which Qt also keeps in the focus chain. Without the skip their ids would turn up in the
        // order.
        do {
            w = w->nextInFocusChain();
        } while (w->focusPolicy() == Qt::NoFocus);
    }
    EXPECT_EQ(order, (std::vector<int>{10, 11, 12, 13, 14}));

    // A sorted list keeps its items in order; radio groups start at the group flag.
    auto* combo = dlg.Item<QComboBox>(17);
    // The template gives "2", "1.5", "1"; sorted as text they become "1", "1.5", "2", so the first
    // and last have changed places.
    EXPECT_EQ(combo->itemText(0), QStringLiteral("1"));
    EXPECT_EQ(combo->itemText(2), QStringLiteral("2"));
    // The group flags on 13 and 15 split four consecutive radio buttons into 13 with 14 and 15
    // with 16. In one common group, ticking 16 would untick 14.
    EXPECT_NE(dlg.Item<QRadioButton>(13)->group(), dlg.Item<QRadioButton>(15)->group());
    EXPECT_EQ(dlg.Item<QRadioButton>(13)->group(), dlg.Item<QRadioButton>(14)->group());
}

// The etched frame and the group box come last in the template and span 100 by 30 units from the
// corner, which is 150 by 45 pixels. That covers the button and just reaches the centre of edit
// 11: its rectangle (6, 36, 60, 18) has its centre at (35, 44), and row 44 is the last one
// covered.
TEST_F(DialogTest, FramesAndTextsLetClicksThroughToTheControlsTheyCover) {
    TestDialog dlg;
    ASSERT_TRUE(dlg.Create());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    for (int id : {10, 11}) {
        QWidget* control = dlg.GetDlgItem(id);
        const QPoint centre = control->geometry().center();
        QWidget* hit = dlg.Client()->childAt(centre);
        // childAt() returns the innermost widget, which may be a part inside a control. Climbing
        // to the direct child of the client area gives the control itself, and the null test ends
        // the loop when nothing was hit.
        while (hit && hit->parentWidget() != dlg.Client()) {
            hit = hit->parentWidget();
        }
        EXPECT_EQ(hit, control) << id;
    }
    int clicks = 0;
    QObject::connect(dlg.Item<QPushButton>(10), &QPushButton::clicked, [&] { ++clicks; });
    // The click goes to whatever the hit test finds at that point, not straight to the button. A
    // frame that caught the mouse would receive it and leave the count at 0.
    QTest::mouseClick(dlg.Client()->childAt(dlg.GetDlgItem(10)->geometry().center()),
                      Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

TEST_F(DialogTest, ExchangesMembersBothWays) {
    TestDialog dlg;
    ASSERT_TRUE(dlg.Create());
    // No UpdateData(false) comes before these checks: Create() has already carried the members'
    // starting values into the controls.
    EXPECT_EQ(dlg.GetDlgItemText(11), QStringLiteral("7"));
    EXPECT_TRUE(dlg.Item<QCheckBox>(12)->isChecked());
    EXPECT_TRUE(dlg.Item<QRadioButton>(14)->isChecked());
    EXPECT_FALSE(dlg.Item<QRadioButton>(15)->isChecked());
    EXPECT_FALSE(dlg.Item<QRadioButton>(16)->isChecked());
    EXPECT_EQ(dlg.Item<QComboBox>(17)->currentIndex(), 2);

    // The blanks around the number are deliberate: the field accepts them and -42 is what arrives
    // in the member.
    dlg.SetDlgItemText(11, QStringLiteral(" -42 "));
    dlg.Item<QCheckBox>(12)->setChecked(false);
    // Control 16 is the second button of its group, so the member becomes 1. It was -1 before,
    // which shows that a group can go from no selection to one.
    dlg.Item<QRadioButton>(16)->setChecked(true);
    dlg.Item<QComboBox>(17)->setCurrentIndex(0);
    dlg.SetDlgItemText(18, QStringLiteral("world"));
    ASSERT_TRUE(dlg.UpdateData(true));
    EXPECT_EQ(dlg.m_nNumber, -42);
    EXPECT_EQ(dlg.m_bCheck, 0);
    EXPECT_EQ(dlg.m_nSecondGroup, 1);
    EXPECT_EQ(dlg.m_nCombo, 0);
    EXPECT_EQ(dlg.m_text, QStringLiteral("world"));
}

TEST_F(DialogTest, IntegerFieldRefusesTextWithPromptFocusAndSelection) {
    struct Case {
        const char* text;
        bool accepted;
    };
    // One sign and surrounding blanks are accepted. An empty field, a sign alone, trailing
    // letters, a blank between digits and 99999999999, which is beyond a 32-bit int, are refused.
    const Case cases[] = {{"12", true},  {"+3", true}, {"  5 ", true}, {"", false},
                          {"1x", false}, {"-", false}, {"1 2", false}, {"99999999999", false}};
    for (const Case& c : cases) {
        TestDialog dlg;
        ASSERT_TRUE(dlg.Create());
        dlg.show();
        dlg.m_bCheck = 5;  // not touched when the exchange stops at the integer field
        // Focus is put on another control first, so that finding it on the edit afterwards proves
        // the refusal moved it.
        dlg.GetDlgItem(10)->setFocus();
        dlg.SetDlgItemText(11, QString::fromUtf8(c.text));
        // Has to exist before UpdateData() runs. The prompt then ends up in Boxes() and the call
        // returns without anyone answering a box.
        MessageBoxRecorder recorder;
        EXPECT_EQ(dlg.UpdateData(true), c.accepted) << c.text;
        if (c.accepted) {
            EXPECT_TRUE(recorder.Boxes().empty());
            continue;
        }
        ASSERT_EQ(recorder.Boxes().size(), 1u) << c.text;
        EXPECT_EQ(recorder.Boxes()[0].text, QStringLiteral("정수를 입력하십시오."));
        EXPECT_EQ(recorder.Boxes()[0].caption, ApplicationTitle());
        EXPECT_EQ(recorder.Boxes()[0].icon, MB_ICONEXCLAMATION);
        EXPECT_EQ(dlg.m_bCheck, 5);
        EXPECT_EQ(dlg.LastRefusedField(), 11);
        // QWidget::focusWidget() gives the child last asked to take focus, even when the window is
        // not the active one, so this does not depend on the window manager.
        EXPECT_EQ(dlg.focusWidget(), dlg.GetDlgItem(11));
        // The whole refused text is selected, ready to be typed over. For the empty case both
        // sides are empty.
        EXPECT_EQ(dlg.Item<QLineEdit>(11)->selectedText(), dlg.GetDlgItemText(11));
        // A quiet exchange refuses the same way without a prompt.
        EXPECT_FALSE(dlg.UpdateData(true, true));
        // Still the one box from the first attempt, so the quiet call added none.
        EXPECT_EQ(recorder.Boxes().size(), 1u);
    }
}

TEST_F(DialogTest, SendMessageFromAnotherThreadIsSynchronous) {
    TestDialog dlg;
    ASSERT_TRUE(dlg.Create());
    // Starts at a value the handler does not return for these arguments, so a result that was
    // never stored cannot pass for 42.
    std::atomic<LRESULT> result{-1};
    std::atomic<bool> returned{false};
    std::thread sender([&] {
        result = dlg.SendMessage(WM_TEST, 40, 2);
        returned = true;
    });
    // WaitUntil() keeps this thread's event loop running, and the sender's message is handled
    // there. Joining first would deadlock: the sender waits for this thread while this thread
    // waits for the sender.
    ASSERT_TRUE(WaitUntil([&] { return returned.load(); }));
    sender.join();
    EXPECT_EQ(result.load(), 42);
    EXPECT_EQ(dlg.m_nHandled.load(), 1);
    // On the dialog's own thread the call is direct.
    EXPECT_EQ(dlg.SendMessage(WM_TEST, 1, 1), 2);
}

// Only the window is destroyed in this test. The dialog object stays alive to the end, so both
// threads can still call SendMessage() on it and the counter can still be read.
TEST_F(DialogTest, DestroyingReleasesWaitingSendersAndRefusesLaterOnes) {
    auto dlg = std::make_unique<TestDialog>();
    ASSERT_TRUE(dlg->Create());
    std::atomic<bool> started{false};
    std::atomic<LRESULT> result{-1};
    WorkerThread worker;
    // The dialog's thread never runs the queued call: it destroys the window instead, as a
    // closing window does while a worker waits for it.
    worker.Start([&] {
        // Set before the call, not after it, since the call may not return until the window is
        // gone. The flag therefore says only that the worker is about to send.
        started = true;
        result = dlg->SendMessage(WM_TEST, 1, 2);
    });
    ASSERT_TRUE(WaitUntil([&] { return started.load(); }));
    // Gives the worker a chance to get into SendMessage() before the window goes. Either order is
    // allowed by the check on the result.
    std::this_thread::yield();
    dlg->DestroyWindow();
    worker.Join();  // must not hang
    // Two outcomes are right, depending on timing: 3, which is 1 + 2, if the wait above still
    // handled the message, or 0 if the destruction released or refused the sender.
    EXPECT_TRUE(result.load() == 0 || result.load() == 3);
    EXPECT_EQ(dlg->m_nDestroyed, 1);

    std::atomic<LRESULT> later{-1};
    // Joined without running the event loop, so this finishes only if a send to a destroyed window
    // returns 0 at once instead of queueing.
    std::thread second([&] { later = dlg->SendMessage(WM_TEST, 1, 2); });
    second.join();
    EXPECT_EQ(later.load(), 0);
    // A second destruction has to do nothing; the count stays at 1.
    dlg->DestroyWindow();
    EXPECT_EQ(dlg->m_nDestroyed, 1);
}

TEST_F(DialogTest, ModalRunEndsWithResultAndDestroysWindow) {
    for (int result : {IDOK, IDCANCEL}) {
        TestDialog dlg;
        // Registered before DoModal(), which does not return until the dialog has ended. DoModal()
        // also builds the window, so there is no Create() here.
        testing_support::WhenModalShown([&](QWidget*) { dlg.EndDialog(result); });
        EXPECT_EQ(dlg.DoModal(), result);
        EXPECT_EQ(dlg.m_nDestroyed, 1);
    }
    TestDialog dlg;
    // Escape is sent to the modal window itself and has to give the same result as Cancel, with no
    // cancel button in the template.
    testing_support::WhenModalShown([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// The default button is what Enter presses from elsewhere in the dialog, and the edit gives the
// keyboard cases a place to press it from.
const DialogTemplate& OkCancelTemplate() {
    static const DialogTemplate t{901,
                                  "OK and Cancel",
                                  120,
                                  60,
                                  "MS Sans Serif",
                                  8,
                                  kDlgSysMenu,
                                  0,
                                  {
                                      {IDOK, ControlKind::DefPushButton, "OK", 4, 4, 40, 14},
                                      {IDCANCEL, ControlKind::PushButton, "Cancel", 50, 4, 40, 14},
                                      {11, ControlKind::Edit, "", 4, 24, 40, 12},
                                  }};
    return t;
}

// Counts the calls; the framework's own OnOK and OnCancel still end the dialog.
class OkCancelDialog : public Dialog {
public:
    OkCancelDialog() : Dialog(OkCancelTemplate()) {}
    int m_nOK = 0;
    int m_nCancel = 0;

protected:
    // Counts first and then calls the base, which is what ends the dialog. Without that call the
    // modal loop would go on running.
    void OnOK() override {
        ++m_nOK;
        Dialog::OnOK();
    }
    void OnCancel() override {
        ++m_nCancel;
        Dialog::OnCancel();
    }
};

TEST_F(DialogTest, OkAndCancelButtonsRunOnOKAndOnCancel) {
    // Each row holds an action, the result DoModal() has to return, and how often OnOK and
    // OnCancel have to run. The counts catch a route that ends with the right result but bypasses
    // the handler or runs it twice.
    const struct {
        const char* what;
        std::function<void(OkCancelDialog&)> act;
        int result, ok, cancel;
    } cases[] = {
        {"click OK",
         [](OkCancelDialog& d) { QTest::mouseClick(d.GetDlgItem(IDOK), Qt::LeftButton); }, IDOK, 1,
         0},
        {"click Cancel",
         [](OkCancelDialog& d) { QTest::mouseClick(d.GetDlgItem(IDCANCEL), Qt::LeftButton); },
         IDCANCEL, 0, 1},
        {"Enter on OK",
         [](OkCancelDialog& d) {
             d.GetDlgItem(IDOK)->setFocus();
             QTest::keyClick(d.GetDlgItem(IDOK), Qt::Key_Return);
         },
         IDOK, 1, 0},
        {"Enter in the edit presses the default button",
         [](OkCancelDialog& d) {
             d.GetDlgItem(11)->setFocus();
             QTest::keyClick(d.GetDlgItem(11), Qt::Key_Return);
         },
         IDOK, 1, 0},
        {"Space on Cancel",
         [](OkCancelDialog& d) {
             d.GetDlgItem(IDCANCEL)->setFocus();
             QTest::keyClick(d.GetDlgItem(IDCANCEL), Qt::Key_Space);
         },
         IDCANCEL, 0, 1},
        {"Escape", [](OkCancelDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, IDCANCEL, 0, 1},
        {"close box", [](OkCancelDialog& d) { d.close(); }, IDCANCEL, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OkCancelDialog dlg;
        bool closedByAction = false;
        QObject* watcher = testing_support::WhenModalShown([&](QWidget*) {
            c.act(dlg);
            // Noted straight after the action. If the dialog is still up, it is ended with -1,
            // which is neither IDOK nor IDCANCEL, so the row fails instead of leaving DoModal()
            // blocked for good.
            closedByAction = !dlg.isVisible();
            if (!closedByAction) {
                dlg.EndDialog(-1);
            }
        });
        const int result = dlg.DoModal();
        delete watcher;
        EXPECT_TRUE(closedByAction);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(dlg.m_nOK, c.ok);
        EXPECT_EQ(dlg.m_nCancel, c.cancel);
    }
}

TEST_F(DialogTest, AnAccessibleToggleOfACheckOrRadioBoxIsAClick) {
    TestDialog dlg;
    ASSERT_TRUE(dlg.Create());
    dlg.show();
    // The rows share one dialog and run in order, each starting from the state the previous one
    // left. Radio 14 is ticked from the start because m_nFirstGroup is 1, then 13 takes the tick
    // from it, and the second toggle of 13 changes nothing but still counts as a click.
    const struct {
        int id;
        QAccessible::Role role;
        const char* name;
        bool checkedAfter;
    } cases[] = {
        {12, QAccessible::CheckBox, "Check", false},  // starts ticked (m_bCheck 1)
        {14, QAccessible::RadioButton, "B", true},
        {13, QAccessible::RadioButton, "A", true},
        {13, QAccessible::RadioButton, "A", true},  // a ticked radio button stays ticked
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto* button = dlg.Item<QAbstractButton>(c.id);
        int clicks = 0;
        // Kept so that it can be cut at the end of the round. The lambda refers to this round's
        // counter, and controls 13 and 12 are clicked again later, when that counter no longer
        // exists.
        const QMetaObject::Connection counter =
            QObject::connect(button, &QAbstractButton::clicked, [&clicks] { ++clicks; });
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), c.role);
        EXPECT_EQ(iface->text(QAccessible::Name), QString::fromLatin1(c.name));
        EXPECT_TRUE(iface->state().checkable);
        QAccessibleActionInterface* actions = iface->actionInterface();
        ASSERT_NE(actions, nullptr);
        EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
        actions->doAction(QAccessibleActionInterface::toggleAction());
        // Waits for the click instead of reading the count at once, so the check also holds when
        // the button reports it only after doAction() has returned.
        EXPECT_TRUE(WaitUntil([&] { return clicks == 1; }));
        EXPECT_EQ(button->isChecked(), c.checkedAfter);
        EXPECT_EQ(iface->state().checked, c.checkedAfter);
        QObject::disconnect(counter);
    }

    // Pressing is the same click; a disabled box takes neither.
    auto* box = dlg.Item<QAbstractButton>(12);
    int clicks = 0;
    QObject::connect(box, &QAbstractButton::clicked, [&clicks] { ++clicks; });
    QAccessibleActionInterface* actions =
        QAccessible::queryAccessibleInterface(box)->actionInterface();
    // The loop left the box unticked, so one press has to tick it again.
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(WaitUntil([&] { return clicks == 1; }));
    EXPECT_TRUE(box->isChecked());
    box->setEnabled(false);
    actions->doAction(QAccessibleActionInterface::toggleAction());
    WaitUntil([] { return false; }, std::chrono::milliseconds(300));  // longer than a click takes
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(box->isChecked());
}

// A box or a modal dialog goes over the window it was given and nothing else: not over the main
// window the program has published, which another window's box must leave usable.
TEST_F(DialogTest, BoxesAndModalDialogsGoOverTheWindowTheyAreGivenOnly) {
    TestDialog main;
    ASSERT_TRUE(main.Create());
    main.show();
    // The pointer is global and shared with other tests, while the window it now names is local to
    // this one. The old value is kept and put back at the end so that no pointer to a dead dialog
    // is left behind.
    Dialog* const published = std::exchange(g_hMainWnd, &main);
    QWidget other;
    auto* field = new QLineEdit(&other);
    other.show();
    const QString text = QStringLiteral("text");
    // The first row passes a control but expects the window that holds it. The rows with nullptr
    // expect no parent at all, although a main window is published.
    const struct {
        const char* what;
        std::function<void()> raise;
        QWidget* over;
    } cases[] = {
        {"a window's box, raised from a control",
         [&] { MessageBox(field, text, text, MB_ICONERROR); }, &other},
        {"an application box, raised from a window", [&] { AfxMessageBox(&other, text); }, &other},
        {"a window's box without a window", [&] { MessageBox(nullptr, text, text, MB_ICONERROR); },
         nullptr},
        {"an application box without a window", [&] { AfxMessageBox(nullptr, text); }, nullptr},
        {"a dialog run without a parent",
         [] {
             TestDialog dlg;
             dlg.DoModal();
         },
         nullptr},
    };
    for (const auto& c : cases) {
        bool shown = false;
        // Starts as a window that no row expects. With nullptr here, a row that expects no parent
        // would match even if nothing had been shown.
        QWidget* parent = &main;
        // The watcher may already be gone when the call returns. The QPointer is null then, and
        // deleting null does nothing.
        const QPointer<QObject> watcher = testing_support::WhenModalShown([&](QWidget* modal) {
            shown = true;
            parent = modal->parentWidget();
            modal->close();
        });
        c.raise();
        delete watcher.data();
        EXPECT_TRUE(shown) << c.what;
        EXPECT_EQ(parent, c.over) << c.what;
    }
    g_hMainWnd = published;
}

TEST_F(DialogTest, MessageBoxCaptionRule) {
    MessageBoxRecorder recorder;
    TestDialog dlg;
    ASSERT_TRUE(dlg.Create());
    AfxMessageBox(nullptr, QStringLiteral("no window"));
    AfxMessageBox(nullptr, QStringLiteral("no window, error"), MB_ICONERROR);
    MessageBox(&dlg, QStringLiteral("own"), QStringLiteral("Warning"), MB_ICONEXCLAMATION);
    MessageBox(&dlg, QStringLiteral("empty caption"), QString(), MB_ICONERROR);
    ASSERT_EQ(recorder.Boxes().size(), 4u);
    EXPECT_EQ(ApplicationTitle(), QStringLiteral("test_platform"));
    EXPECT_EQ(recorder.Boxes()[0].caption, ApplicationTitle());
    // The first call passes no type, so this pins down the default icon.
    EXPECT_EQ(recorder.Boxes()[0].icon, MB_ICONEXCLAMATION);
    EXPECT_EQ(recorder.Boxes()[1].icon, MB_ICONERROR);
    EXPECT_EQ(recorder.Boxes()[2].caption, QStringLiteral("Warning"));
    // An empty caption stays empty; the application title is not put in its place.
    EXPECT_EQ(recorder.Boxes()[3].caption, QString());
    EXPECT_EQ(recorder.Boxes()[3].icon, MB_ICONERROR);
}

TEST_F(DialogTest, WindowMenuOpensOnAltSpaceAndCarriesOutItsCommands) {
    TestDialog dlg;
    ASSERT_TRUE(dlg.Create());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    ASSERT_NE(dlg.SystemMenu(), nullptr);
    // The key goes to a focused button, not to the dialog, so Alt+Space has to open the menu from
    // inside a control.
    dlg.GetDlgItem(10)->setFocus();
    QTest::keyClick(dlg.GetDlgItem(10), Qt::Key_Space, Qt::AltModifier);
    EXPECT_TRUE(WaitUntil([&] { return dlg.SystemMenu()->isVisible(); }));
    dlg.SystemMenu()->hide();
    QAction* close = nullptr;
    for (QAction* action : dlg.SystemMenu()->actions()) {
        // Each command is recognised by the number in the action's data, not by its text, which
        // could be reworded.
        if (action->data().toUInt() == SC_CLOSE) {
            close = action;
        }
    }
    ASSERT_NE(close, nullptr);
    close->trigger();
    EXPECT_EQ(dlg.m_nDestroyed, 1);  // a modeless dialog ends as Cancel ends it
}

// A reader finds the window menu as the window's last child, open or not, and chooses its items
// as a click would (the main window's About is one of them).
TEST_F(DialogTest, WindowMenuIsTheWindowsLastChildForReaders) {
    TestDialog dlg;
    ASSERT_TRUE(dlg.Create());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&dlg);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Dialog);
    ASSERT_GE(window->childCount(), 2);  // the controls, then the menu
    const int last = window->childCount() - 1;
    QAccessibleInterface* menu = window->child(last);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->object(), dlg.SystemMenu());
    EXPECT_EQ(menu->role(), QAccessible::PopupMenu);
    EXPECT_EQ(menu->text(QAccessible::Name), QStringLiteral("Window menu"));
    // Both directions have to agree: asking for the last child gives the menu, and asking for the
    // menu's index gives that position.
    EXPECT_EQ(window->indexOfChild(menu), last);
    EXPECT_EQ(menu->parent()->object(), &dlg);
    // The controls before it are the ones Qt lists.
    for (int i = 0; i < last; ++i) {
        EXPECT_NE(window->child(i)->object(), dlg.SystemMenu()) << i;
    }
    QStringList names;
    QAccessibleInterface* close = nullptr;
    for (int i = 0; i < menu->childCount(); ++i) {
        QAccessibleInterface* item = menu->child(i);
        names << item->text(QAccessible::Name);
        EXPECT_EQ(item->parent(), menu);
        if (item->text(QAccessible::Name) == QStringLiteral("Close")) {
            close = item;
        }
    }
    // The joined names are printed on failure, so that it shows what the menu really held.
    EXPECT_TRUE(names.contains(QStringLiteral("Move"))) << names.join('|').toStdString();
    ASSERT_NE(close, nullptr) << names.join('|').toStdString();
    EXPECT_EQ(close->text(QAccessible::Accelerator), QStringLiteral("Alt+F4"));
    ASSERT_NE(close->actionInterface(), nullptr);
    close->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(WaitUntil([&] { return dlg.m_nDestroyed == 1; }));
}

namespace {

// One control of every kind that takes an object of the dialog's own.
const DialogTemplate& BindableKindsTemplate() {
    // The ids run from 30 to 40 without a gap because the death test loops over that range. A kind
    // added here needs the next id and a wider loop.
    static const DialogTemplate t{
        901,
        "Bound controls",
        200,
        100,
        "MS Sans Serif",
        8,
        kDlgSysMenu,
        0,
        {
            {30, ControlKind::PushButton, "Push", 4, 4, 40, 14},
            {31, ControlKind::DefPushButton, "Default", 50, 4, 40, 14},
            {32, ControlKind::CheckBox, "Check", 4, 20, 40, 12},
            {33, ControlKind::CheckBox, "Toggle", 50, 20, 40, 12, kPushLike},
            {34, ControlKind::RadioButton, "Radio", 4, 36, 40, 12, kGroup},
            {35, ControlKind::Text, "Text", 50, 36, 40, 8},
            {36, ControlKind::Edit, "", 4, 52, 40, 12},
            {37, ControlKind::Edit, "", 50, 52, 40, 24, kMultiLine},
            {38, ControlKind::DropList, "", 4, 80, 40, 50, kNone, {"a"}},
            {39, ControlKind::DropDown, "", 50, 80, 40, 50, kNone, {"b"}},
            {40, ControlKind::ListView, "", 100, 4, 90, 60},
        }};
    return t;
}

// Binds a plain frame, which is of no control's class, to one control.
class WronglyBoundDialog : public Dialog {
public:
    explicit WronglyBoundDialog(int id) : Dialog(BindableKindsTemplate()), m_nId(id) {}

protected:
    // Create() runs the exchange, so the wrong binding is met there without any call to
    // UpdateData().
    void DoDataExchange(DataExchange& dx) override { DDX_Control(dx, m_nId, m_frame); }

private:
    int m_nId;
    QFrame m_frame;
};

}  // namespace

// A plain TEST without the fixture, so the application object is made only inside the statement
// that is expected to die.
TEST(DialogDeathTest, AControlBoundToAnObjectOfTheWrongClassStopsWithTheMessage) {
    // Each case starts the test program anew rather than forking one that runs Qt's threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int id = 30; id <= 40; ++id) {
        SCOPED_TRACE(id);
        // The second argument is matched as a regular expression against what the child process
        // writes to stderr. The id in it shows that the message names the control at fault.
        EXPECT_DEATH(
            {
                QtApp();
                WronglyBoundDialog dlg(id);
                dlg.Create();
            },
            QStringLiteral("control %1 is bound to a widget of the wrong kind")
                .arg(id)
                .toStdString());
    }
}
