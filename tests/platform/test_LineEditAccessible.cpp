// What a screen reader is told of a one-line edit: a read-only edit is read-only and not
// editable, offers no editing and refuses it; an edit that can be typed into is editable; the
// edit keeps one interface while its read-only flag changes; Qt's context menu of the edit is
// the edit's last child while it is open. Over the real bus: tests/e2e.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include "platform/LineEditAccessible.h"
#include "platform/MenuItemAccessible.h"
#include "support/QtTestApp.h"

namespace {

class LineEditAccessibleTest : public testing::Test {
protected:
    void SetUp() override {
        testing_support::QtApp();
        platform::LineEditAccessible::InstallFactory();
        platform::MenuItemAccessible::InstallFactory();
    }
};

}  // namespace

TEST_F(LineEditAccessibleTest, ReadOnlyIsReadOnlyAloneAndWritableIsEditable) {
    QLineEdit edit(QStringLiteral("19"));
    edit.setAccessibleName(QStringLiteral("Channel read"));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&edit);
    ASSERT_NE(iface, nullptr);
    ASSERT_NE(dynamic_cast<platform::LineEditAccessible*>(iface), nullptr);
    for (bool readOnly : {true, false, true}) {
        edit.setReadOnly(readOnly);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(&edit), iface) << readOnly;
        EXPECT_EQ(iface->state().readOnly, readOnly);
        EXPECT_EQ(iface->state().editable, !readOnly);
        EXPECT_EQ(iface->editableTextInterface() == nullptr, readOnly);
        ASSERT_NE(iface->textInterface(), nullptr);
        EXPECT_EQ(iface->textInterface()->text(0, iface->textInterface()->characterCount()),
                  edit.text());
        EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Channel read"));
    }
    // A reader's write reaches only an edit that takes typing.
    iface->setText(QAccessible::Value, QStringLiteral("20"));
    EXPECT_EQ(edit.text(), QStringLiteral("19"));
    edit.setReadOnly(false);
    iface->setText(QAccessible::Value, QStringLiteral("20"));
    EXPECT_EQ(edit.text(), QStringLiteral("20"));
    iface->editableTextInterface()->insertText(2, QStringLiteral("5"));
    EXPECT_EQ(edit.text(), QStringLiteral("205"));
    iface->editableTextInterface()->deleteText(0, 1);
    EXPECT_EQ(edit.text(), QStringLiteral("05"));
    iface->editableTextInterface()->replaceText(0, 9, QStringLiteral("x"));  // out of range
    EXPECT_EQ(edit.text(), QStringLiteral("05"));
}

TEST_F(LineEditAccessibleTest, AComboBoxsEditStaysQts) {
    QComboBox combo;
    combo.setEditable(true);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(combo.lineEdit());
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(dynamic_cast<platform::LineEditAccessible*>(iface), nullptr);
}

TEST_F(LineEditAccessibleTest, QtsContextMenuIsTheEditsLastChildWhileOpen) {
    QLineEdit edit(QStringLiteral("41 42"));
    edit.setAccessibleName(QStringLiteral("TX data"));
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&edit);
    ASSERT_NE(iface, nullptr);
    const int closed = iface->childCount();
    // The menu key: Qt makes its menu and opens it without waiting for it.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(2, 2),
                            edit.mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(&edit, &event);
    ASSERT_TRUE(testing_support::WaitUntil([&] { return iface->childCount() == closed + 1; }));
    QAccessibleInterface* menu = iface->child(closed);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->role(), QAccessible::PopupMenu);
    EXPECT_EQ(menu->parent(), iface);
    EXPECT_EQ(iface->indexOfChild(menu), closed);
    QStringList names;
    QAccessibleInterface* selectAll = nullptr;
    for (int i = 0; i < menu->childCount(); ++i) {
        QAccessibleInterface* item = menu->child(i);
        EXPECT_EQ(item->parent(), menu);
        if (item->role() == QAccessible::Separator) {
            continue;
        }
        names << item->text(QAccessible::Name);
        if (item->text(QAccessible::Name) == QStringLiteral("Select All")) {
            selectAll = item;
        }
    }
    EXPECT_EQ(names.first(), QStringLiteral("Undo")) << names.join('|').toStdString();
    ASSERT_NE(selectAll, nullptr) << names.join('|').toStdString();
    // Chosen over the bus as with a click: the text selected and the menu gone with its child.
    selectAll->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(testing_support::WaitUntil([&] { return edit.selectedText() == edit.text(); }));
    EXPECT_TRUE(testing_support::WaitUntil([&] { return iface->childCount() == closed; }));
}
