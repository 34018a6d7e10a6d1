// What a screen reader is told of a one-line edit: a read-only edit is read-only and not
// editable, offers no editing and refuses it; an edit that can be typed into is editable; the
// edit keeps one interface while its read-only flag changes. Over the real bus: tests/e2e.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>

#include "platform/LineEditAccessible.h"
#include "support/QtTestApp.h"

namespace {

class LineEditAccessibleTest : public testing::Test {
protected:
    void SetUp() override {
        testing_support::QtApp();
        platform::LineEditAccessible::InstallFactory();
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
