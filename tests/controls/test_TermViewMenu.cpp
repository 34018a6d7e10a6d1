// The context menu: its items, the right-button press that shows it at the cursor, and its
// commands acting on the pane they came from - with two panes of the same id in one window.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>
#include <string_view>

#include "TermViewSupport.h"
#include "res/resource.h"

using namespace termview_test;

namespace {

// The RX and TX panes of the terminal window: same parent, same id.
class TermViewMenu : public QtAppFixture {
protected:
    void SetUp() override {
        // The tests read the menu back out of a QSignalSpy as a QVariant, which needs the pointer
        // type known to the meta-type system before a spy records the signal.
        qRegisterMetaType<QMenu*>();
        m_window.resize(640, 480);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may take both
        // panes as created and visible.
        ASSERT_TRUE(m_rx.CreateLogPane(QRect(4, 4, 600, 200), &m_window, 100));
        ASSERT_TRUE(m_tx.CreateLogPane(QRect(4, 240, 600, 200), &m_window, 100));
        // The two line-break bytes are stored as one "\n", so the pane holds 8 + 1 + 5 = 14
        // characters.
        m_rx.AppendText("received\r\nbytes");
        m_tx.AppendText("sent");
        m_window.show();
        ASSERT_TRUE(WaitFor([&] { return m_rx.isVisible() && m_tx.isVisible(); }));
    }
    // The active popup belongs to the whole application. A test that stops at a failed ASSERT with
    // its menu open would otherwise leave that menu in the way of the next test.
    void TearDown() override {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
        }
    }

    // Finds an item by the command number in its data, not by its text. Separators are passed over
    // first because their empty data would read as 0. Gives null when no item matches, so callers
    // check before use.
    static QAction* Command(QMenu* menu, unsigned command) {
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator() && action->data().toUInt() == command) {
                return action;
            }
        }
        return nullptr;
    }
    // Builds a fresh menu for each call and triggers the item without showing the menu. The caller
    // of CreateContextMenu owns the result, hence the unique_ptr, and the command has to do its
    // work before the menu is destroyed on return. A failed ASSERT here leaves only this helper;
    // the calling test goes on.
    static void Trigger(CTermView& pane, unsigned command) {
        std::unique_ptr<QMenu> menu(pane.CreateContextMenu());
        QAction* action = Command(menu.get(), command);
        ASSERT_NE(action, nullptr);
        action->trigger();
    }

    // Must stay declared before the panes. Members are destroyed in reverse order, so each pane
    // leaves its parent before the window goes; the other way round the window would delete
    // children that are not on the heap.
    QWidget m_window;
    CTermView m_rx;
    CTermView m_tx;
};

}  // namespace

TEST_F(TermViewMenu, BothPanesAreChildrenOfTheWindowWithId100) {
    for (CTermView* pane : {&m_rx, &m_tx}) {
        EXPECT_EQ(pane->parentWidget(), &m_window);
        EXPECT_EQ(pane->property("dlgCtrlId").toInt(), 100);
    }
    EXPECT_EQ(m_rx.geometry(), QRect(4, 4, 600, 200));
    EXPECT_EQ(m_tx.geometry(), QRect(4, 240, 600, 200));
}

TEST_F(TermViewMenu, MenuHoldsTheThreeCommandsAlwaysEnabledThenWrapLinesTimeStampsSaveAsAndFind) {
    // Also on an empty pane without selection: the items are never greyed.
    m_tx.OnClear();
    std::unique_ptr<QMenu> menu(m_tx.CreateContextMenu());
    const QList<QAction*> actions = menu->actions();
    // Seven commands and four separators. This is an ASSERT because the loop below indexes the
    // list up to 10.
    ASSERT_EQ(actions.size(), 11);
    struct Item {
        const char* text;
        unsigned command;
    };
    // The command numbers are written out instead of taken from resource.h, so renumbering a
    // constant there fails this test. A null text stands for a separator, and the part after a tab
    // is the shortcut.
    const Item items[] = {{"Copy\tCtrl+C", 32798},
                          {"Select All\tCtrl+A", 32795},
                          {nullptr, 0},
                          {"Clear", 32799},
                          {nullptr, 0},
                          {"Wrap lines", 32800},
                          {"Time stamps", 32803},
                          {nullptr, 0},
                          {"Save As...", 32804},
                          {nullptr, 0},
                          {"Find...", 32840}};
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        if (!items[i].text) {
            EXPECT_TRUE(actions[i]->isSeparator());
            continue;
        }
        EXPECT_EQ(actions[i]->text(), QString::fromLatin1(items[i].text));
        EXPECT_EQ(actions[i]->data().toUInt(), items[i].command);
        EXPECT_TRUE(actions[i]->isEnabled());
        // "Wrap lines" and "Time stamps" are check marks, off until the user turns them on.
        EXPECT_EQ(actions[i]->isCheckable(), items[i].command == ID_INRICH_WRAP_LINES ||
                                                 items[i].command == ID_INRICH_TIME_STAMPS);
        EXPECT_FALSE(actions[i]->isChecked());
    }
}

TEST_F(TermViewMenu, SelectAllAndCopyActOnTheirOwnPane) {
    // Each Trigger makes and destroys its own menu, so the selection made here has to live in the
    // pane for the Copy below to find it.
    Trigger(m_tx, ID_INRICH_SELECT_ALL);
    EXPECT_EQ(m_tx.SelectedText(), QStringLiteral("sent"));
    EXPECT_EQ(m_rx.SelectedText(), QString());

    Trigger(m_tx, ID_INRICH_COPY);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("sent"));

    Trigger(m_rx, ID_INRICH_SELECT_ALL);
    Trigger(m_rx, ID_INRICH_COPY);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("received\nbytes"));
}

TEST_F(TermViewMenu, CopyWithoutSelectionLeavesTheClipboard) {
    // Known text goes in first, so a Copy that wrote an empty string would show up as well as one
    // that wrote the pane's text.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    m_rx.SetSelectionToEnd();
    Trigger(m_rx, ID_INRICH_COPY);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
}

TEST_F(TermViewMenu, ClearEmptiesOnlyItsPaneAndTheLimitRuleStillHolds) {
    Trigger(m_rx, ID_INRICH_CLEAR);
    EXPECT_EQ(m_rx.Text(), QString());
    EXPECT_EQ(m_rx.TextLength(), 0);
    // An empty store still counts one line, the one the next append writes to.
    EXPECT_EQ(m_rx.LineCount(), 1);
    EXPECT_EQ(m_tx.Text(), QStringLiteral("sent"));

    // Clear on an empty pane leaves it empty; writing afterwards starts afresh.
    Trigger(m_rx, ID_INRICH_CLEAR);
    EXPECT_EQ(m_rx.TextLength(), 0);
    m_rx.AppendText("again");
    EXPECT_EQ(m_rx.Text(), QStringLiteral("again"));
}

TEST_F(TermViewMenu, RightPressShowsTheMenuAtTheCursorAndItsClearGoesToThatPane) {
    // m_tx goes first, while m_rx still has text that a misdirected Clear would remove. In the
    // second round m_tx is already empty, so its comparison is the weaker one.
    for (CTermView* pane : {&m_tx, &m_rx}) {
        CTermView* other = pane == &m_rx ? &m_tx : &m_rx;
        const QString otherText = other->Text();
        QSignalSpy shown(pane, &CTermView::ContextMenuShown);
        const QPoint at(37, 21);
        QTest::mousePress(pane->viewport(), Qt::RightButton, Qt::NoModifier, at);
        // Counted without waiting: the signal has to be emitted while the press is being handled,
        // and the press has to return with the menu still open.
        ASSERT_EQ(shown.count(), 1);
        auto* menu = shown.at(0).at(0).value<QMenu*>();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(WaitFor([&] { return menu->isVisible(); }));
        EXPECT_EQ(QApplication::activePopupWidget(), menu);
        // The point is relative to the viewport, so it is the viewport that maps it to the screen.
        // Qt moves a popup that does not fit, so the equality needs room on the screen below and
        // to the right of the point.
        EXPECT_EQ(menu->geometry().topLeft(), pane->viewport()->mapToGlobal(at));

        QAction* clear = Command(menu, ID_INRICH_CLEAR);
        ASSERT_NE(clear, nullptr);
        // Choosing by keyboard goes through the menu's own key handling, which also closes it,
        // unlike Trigger, which calls the action directly.
        menu->setActiveAction(clear);
        QTest::keyClick(menu, Qt::Key_Return);
        EXPECT_EQ(pane->TextLength(), 0);
        EXPECT_EQ(other->Text(), otherText);
        // The next round presses on the other pane, which must not happen while this popup is
        // still active.
        ASSERT_TRUE(WaitFor([&] { return QApplication::activePopupWidget() == nullptr; }));
    }
}

TEST_F(TermViewMenu, MenuShowsOnAnEmptyPaneToo) {
    m_tx.OnClear();
    QSignalSpy shown(&m_tx, &CTermView::ContextMenuShown);
    QTest::mousePress(m_tx.viewport(), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_EQ(shown.count(), 1);
    auto* menu = shown.at(0).at(0).value<QMenu*>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(WaitFor([&] { return menu->isVisible(); }));
    menu->close();
}

TEST_F(TermViewMenu, CopyAndTheAccessibleTextGiveTheAppendedCharactersNotTheirSymbols) {
    struct Case {
        const char* name;
        std::string_view bytes;
        QString text;  // what was appended, a line break as "\n"
    };
    using namespace std::string_view_literals;
    // The last case appends 7 bytes and expects 6 characters: the escape and "[0m" make 4, the
    // line break 1 and the final control 1.
    const Case cases[] = {
        {"Tab", "a\tb"sv, QStringLiteral("a\tb")},
        {"EveryOtherControl", "\x01\x02\x07\x08\x0b\x0c\x1b\x1f\x7f"sv,
         QStringLiteral("\x01\x02\x07\x08\x0b\x0c\x1b\x1f\x7f")},
        {"ControlsAroundBreaks", "\x1b[0m\r\n\x04"sv, QStringLiteral("\x1b[0m\n\x04")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_rx.OnClear();
        m_rx.AppendText(c.bytes);
        Trigger(m_rx, ID_INRICH_SELECT_ALL);
        Trigger(m_rx, ID_INRICH_COPY);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.text);
        // Emptied so that the key press has to fill it again; otherwise the text from the menu's
        // Copy would satisfy the second check. The selection is still the one made above.
        QGuiApplication::clipboard()->clear();
        m_rx.setFocus();
        QTest::keyClick(&m_rx, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.text);

        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&m_rx);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->text(QAccessible::Value), c.text);
        // The end offset is exclusive and counts characters as appended, so a line break takes one
        // place here too.
        EXPECT_EQ(iface->textInterface()->text(0, static_cast<int>(c.text.size())), c.text);
    }
}

TEST_F(TermViewMenu, TheOpenMenuIsOnTheAccessibilityTreeAndItsItemsCanBeChosen) {
    QAccessibleInterface* pane = QAccessible::queryAccessibleInterface(&m_rx);
    ASSERT_NE(pane, nullptr);
    // Both the baseline count and the index at which the open menu is expected, as it comes after
    // the children the pane already has.
    const int closedChildren = pane->childCount();
    // Select All has to run before Clear: on an emptied pane its check would compare two empty
    // strings and pass without any selection.
    const struct {
        const char* item;
        std::function<void()> check;
    } cases[] = {
        {"Select All", [&] { EXPECT_EQ(m_rx.SelectedText(), m_rx.Text()); }},
        {"Clear", [&] { EXPECT_EQ(m_rx.TextLength(), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        QSignalSpy shown(&m_rx, &CTermView::ContextMenuShown);
        QTest::mousePress(m_rx.viewport(), Qt::RightButton, Qt::NoModifier, QPoint(20, 10));
        ASSERT_EQ(shown.count(), 1);
        auto* menu = shown.at(0).at(0).value<QMenu*>();
        ASSERT_TRUE(WaitFor([&] { return menu->isVisible(); }));

        // Reached from the pane, and the pane is its parent: a reader walks both ways.
        ASSERT_EQ(pane->childCount(), closedChildren + 1);
        QAccessibleInterface* popup = pane->child(closedChildren);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->object(), menu);
        EXPECT_EQ(popup->role(), QAccessible::PopupMenu);
        EXPECT_EQ(pane->indexOfChild(popup), closedChildren);
        ASSERT_NE(popup->parent(), nullptr);
        EXPECT_EQ(popup->parent()->object(), &m_rx);

        QStringList items;
        QAccessibleInterface* chosen = nullptr;
        for (int i = 0; i < popup->childCount(); ++i) {
            QAccessibleInterface* item = popup->child(i);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(popup->indexOfChild(item), i);
            EXPECT_EQ(item->parent()->object(), menu);
            if (item->role() == QAccessible::Separator) {
                items << QStringLiteral("-");
                continue;
            }
            // A checkable item (Wrap lines) reads as a check box, which says "not checked".
            const auto* action = qobject_cast<QAction*>(item->object());
            ASSERT_NE(action, nullptr);
            EXPECT_EQ(item->role(),
                      action->isCheckable() ? QAccessible::CheckBox : QAccessible::MenuItem);
            // The accessible name and the shortcut come separately: "Copy\tCtrl+C" reads as the
            // name "Copy" and the accelerator "Ctrl+C", joined here as "Copy [Ctrl+C]".
            const QString shortcut = item->text(QAccessible::Accelerator);
            items << item->text(QAccessible::Name) +
                         (shortcut.isEmpty() ? QString() : QStringLiteral(" [%1]").arg(shortcut));
            if (item->text(QAccessible::Name) == QLatin1String(c.item)) {
                chosen = item;
            }
        }
        // Only the first four entries are compared by text; the loop above checks the role and
        // parent links of the later ones.
        EXPECT_EQ(items.mid(0, 4),
                  (QStringList{"Copy [Ctrl+C]", "Select All [Ctrl+A]", "-", "Clear"}));
        ASSERT_NE(chosen, nullptr);
        ASSERT_NE(chosen->actionInterface(), nullptr);
        // The item does its work once the reader's call has returned.
        QSignalSpy triggered(qobject_cast<QAction*>(chosen->object()), &QAction::triggered);
        chosen->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // Zero straight after the call shows that the action is deferred to the event loop, which
        // WaitFor then runs. Checking the pane's state before that wait would be too early.
        EXPECT_EQ(triggered.count(), 0);
        ASSERT_TRUE(WaitFor([&] { return triggered.count() == 1; }));
        c.check();
        ASSERT_TRUE(WaitFor([&] { return QApplication::activePopupWidget() == nullptr; }));
        // The closed menu has to leave the tree, or the next round would find its popup at a
        // different index.
        EXPECT_EQ(pane->childCount(), closedChildren);
    }
}
