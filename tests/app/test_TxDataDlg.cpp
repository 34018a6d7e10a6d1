// The TX DATA dialog as a person uses it, on real widgets: every way out (OK, Cancel, Enter,
// Escape, the close box), the refusal of an empty packet, the notation switch and what it does
// to the text, and a packet longer than one transmission buffer.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "app/CTxDataDlg.h"
#include "platform/MessageBox.h"
#include "platform/MessageBoxRecorder.h"
#include "res/DialogTemplates.h"
#include "res/resource.h"
#include "support/ByteList.h"
#include "support/QtTestApp.h"

using namespace platform;
using testing_support::Bytes;

namespace {

class TxDataDlgTest : public ::testing::Test {
protected:
    void SetUp() override { testing_support::QtApp(); }

    // Runs the dialog on entry; act plays the user once it is up. Returns the dialog's result.
    int Run(const TxDataEntry& entry, const std::function<void(CTxDataDlg&)>& act) {
        m_dlg = std::make_unique<CTxDataDlg>();
        m_dlg->m_entry = entry;
        bool shown = false;
        // The watcher deletes itself once it has acted; the pointer then reads null.
        const QPointer<QObject> watcher = testing_support::WhenModalShown([&](QWidget* modal) {
            auto* dlg = qobject_cast<CTxDataDlg*>(modal);
            ASSERT_EQ(dlg, m_dlg.get());
            shown = true;
            dlg->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
            act(*dlg);
            if (dlg->isVisible()) {
                dlg->EndDialog(-1);  // the test's own way out, for a dialog that stayed
            }
        });
        const int result = m_dlg->DoModal();
        delete watcher.data();
        EXPECT_TRUE(shown);
        return result;
    }
    static void Key(int key) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(key)); }
    static void Type(CTxDataDlg& dlg, const QString& text) {
        dlg.m_dataEdit.setFocus();
        QTest::keyClicks(&dlg.m_dataEdit, text);
    }
    static void Click(CTxDataDlg& dlg, int id) {
        QTest::mouseClick(dlg.GetDlgItem(id), Qt::LeftButton);
    }

    MessageBoxRecorder m_boxes;
    std::unique_ptr<CTxDataDlg> m_dlg;
};

TEST_F(TxDataDlgTest, OpensWithTheEntryAndTheFocusOnOk) {
    struct Case {
        TxDataEntry entry;
        int comboIndex;
        const char* text;
    };
    const Case cases[] = {
        {TxDataEntry{}, 1, ""},
        {TxDataEntry{1, Bytes({0x01, 0x02, 0x0A})}, 1, "01 02 0A"},
        {TxDataEntry{0, QByteArrayLiteral("abc")}, 0, "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Run(c.entry, [&](CTxDataDlg& dlg) {
            EXPECT_EQ(dlg.windowTitle(), QStringLiteral("TX DATA"));
            EXPECT_EQ(dlg.m_modeCombo.currentIndex(), c.comboIndex);
            EXPECT_EQ(dlg.m_modeCombo.count(), 2);
            EXPECT_EQ(dlg.m_modeCombo.itemText(0), QStringLiteral("ASCII"));
            EXPECT_EQ(dlg.m_modeCombo.itemText(1), QStringLiteral("HEX"));
            EXPECT_TRUE(dlg.m_modeCombo.isEditable());
            EXPECT_EQ(dlg.m_dataEdit.m_bHexMode, c.comboIndex);
            EXPECT_EQ(dlg.m_dataEdit.text(), QString::fromLatin1(c.text));
            EXPECT_EQ(QApplication::focusWidget(), dlg.GetDlgItem(IDOK));
            EXPECT_TRUE(dlg.Item<QPushButton>(IDOK)->isDefault());
        });
    }
}

TEST_F(TxDataDlgTest, EveryWayOutGivesItsResultAndOnlyOkStoresThePacket) {
    struct Case {
        const char* how;
        std::function<void(CTxDataDlg&)> leave;
        int result;
    };
    const Case cases[] = {
        {"OK", [](CTxDataDlg& d) { Click(d, IDOK); }, IDOK},
        {"Enter", [](CTxDataDlg&) { Key(Qt::Key_Return); }, IDOK},
        {"Cancel", [](CTxDataDlg& d) { Click(d, IDCANCEL); }, IDCANCEL},
        {"Escape", [](CTxDataDlg&) { Key(Qt::Key_Escape); }, IDCANCEL},
        {"close box", [](CTxDataDlg& d) { d.close(); }, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const int result = Run(TxDataEntry{}, [&](CTxDataDlg& dlg) {
            Type(dlg, QStringLiteral("01020a"));
            EXPECT_EQ(dlg.m_dataEdit.text(), QStringLiteral("01 02 0A"));
            c.leave(dlg);
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(m_dlg->m_entry.mode, 1);
        EXPECT_EQ(m_dlg->m_entry.data, c.result == IDOK ? Bytes({1, 2, 10}) : QByteArray());
        EXPECT_TRUE(m_boxes.Boxes().empty());
    }
}

TEST_F(TxDataDlgTest, EnterInTheEditPressesOk) {
    const int result = Run(TxDataEntry{}, [](CTxDataDlg& dlg) {
        Type(dlg, QStringLiteral("ff"));
        QTest::keyClick(&dlg.m_dataEdit, Qt::Key_Return);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(m_dlg->m_entry.data, Bytes({0xFF}));
}

TEST_F(TxDataDlgTest, AnEmptyPacketIsRefusedAndTheFocusGoesBackIntoTheEdit) {
    const int result = Run(TxDataEntry{}, [&](CTxDataDlg& dlg) {
        for (auto press : {std::function<void()>([&] { Click(dlg, IDOK); }),
                           std::function<void()>([] { Key(Qt::Key_Return); })}) {
            m_boxes.Clear();
            dlg.GetDlgItem(IDOK)->setFocus();
            press();
            ASSERT_EQ(m_boxes.Boxes().size(), 1u);
            EXPECT_EQ(m_boxes.Boxes()[0].text, QStringLiteral("You must have one more data."));
            EXPECT_EQ(m_boxes.Boxes()[0].caption, ApplicationTitle());
            EXPECT_EQ(m_boxes.Boxes()[0].icon, MB_ICONEXCLAMATION);
            EXPECT_EQ(m_boxes.Boxes()[0].over, &dlg);  // it blocks TX DATA, which raised it
            EXPECT_TRUE(dlg.isVisible());
            EXPECT_EQ(QApplication::focusWidget(), &dlg.m_dataEdit);
        }
        // Blanks are no bytes either.
        m_boxes.Clear();
        dlg.m_modeCombo.setCurrentIndex(0);
        EXPECT_FALSE(dlg.m_dataEdit.m_bHexMode);
        Click(dlg, IDOK);
        EXPECT_EQ(m_boxes.Boxes().size(), 1u);
        Click(dlg, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(TxDataDlgTest, SwitchingTheNotationConvertsTheText) {
    const TxDataEntry hex{1, Bytes({0x61, 0x62, 0x63})};
    const int result = Run(hex, [](CTxDataDlg& dlg) {
        dlg.m_modeCombo.setFocus();
        QTest::keyClick(&dlg.m_modeCombo, Qt::Key_Up);  // HEX -> ASCII, as a user picks it
        EXPECT_EQ(dlg.m_modeCombo.currentIndex(), 0);
        EXPECT_EQ(dlg.m_dataEdit.m_bHexMode, 0);
        EXPECT_EQ(dlg.m_dataEdit.text(), QStringLiteral("abc"));
        Type(dlg, QStringLiteral("d"));
        dlg.m_modeCombo.setCurrentIndex(1);
        EXPECT_EQ(dlg.m_dataEdit.text(), QStringLiteral("61 62 63 64"));
        dlg.m_modeCombo.setCurrentIndex(0);
        Click(dlg, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(m_dlg->m_entry.mode, 0);
    EXPECT_EQ(m_dlg->m_entry.data, QByteArrayLiteral("abcd"));
}

TEST_F(TxDataDlgTest, APacketLongerThanOneBufferIsKeptWhole) {
    QByteArray big;
    for (int i = 0; i < 5000; ++i) {
        big.append(static_cast<char>(i * 7));
    }
    const int result = Run(TxDataEntry{1, big}, [](CTxDataDlg& dlg) {
        EXPECT_EQ(dlg.m_dataEdit.text().size(), 5000 * 3 - 1);
        Click(dlg, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(m_dlg->m_entry.data, big);
}

TEST_F(TxDataDlgTest, ScreenReadersFindEveryControlByName) {
    Run(TxDataEntry{}, [](CTxDataDlg& dlg) {
        struct Case {
            QWidget* widget;
            QAccessible::Role role;
            const char* name;
        };
        const Case cases[] = {
            {dlg.GetDlgItem(IDOK), QAccessible::Button, "OK"},
            {dlg.GetDlgItem(IDCANCEL), QAccessible::Button, "Cancel"},
            {&dlg.m_modeCombo, QAccessible::ComboBox, "Notation"},
            {&dlg.m_dataEdit, QAccessible::EditableText, "Packet"},
        };
        for (const Case& c : cases) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(c.widget);
            ASSERT_NE(iface, nullptr) << c.name;
            EXPECT_EQ(iface->role(), c.role) << c.name;
            // Qt on Linux reads a combo box's name from its text and gives the name set here
            // through the accessibility bus's label relation instead.
            EXPECT_EQ(c.widget == &dlg.m_modeCombo ? c.widget->accessibleName()
                                                   : iface->text(QAccessible::Name),
                      QString::fromUtf8(c.name));
        }
        EXPECT_EQ(QAccessible::queryAccessibleInterface(&dlg.m_modeCombo)->text(QAccessible::Value),
                  QStringLiteral("HEX"));
        // The button's press action does what a click does (it animates the click first).
        QAccessible::queryAccessibleInterface(dlg.GetDlgItem(IDCANCEL))
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_TRUE(testing_support::WaitUntil([&] { return !dlg.isVisible(); }));
    });
    EXPECT_EQ(m_dlg->m_entry.data, QByteArray());
}

TEST_F(TxDataDlgTest, TheNotationShowsWholeAndEveryControlKeepsItsPlace) {
    Run({}, [&](CTxDataDlg& dlg) {
        // The combo's text is fitted to the box, not the box to the text: every control keeps
        // the place and width the template gives it.
        for (const ControlTemplate& control : res::TxDataDialog().controls) {
            const QRect design =
                Dialog::MapDialogRect(control.x, control.y, control.cx, control.cy);
            const QRect shown = dlg.GetDlgItem(control.id)->geometry();
            EXPECT_EQ(shown.topLeft(), design.topLeft()) << control.id;
            EXPECT_EQ(shown.width(), design.width()) << control.id;
        }
        QLineEdit* text = dlg.m_modeCombo.lineEdit();
        ASSERT_NE(text, nullptr);
        ASSERT_FALSE(text->hasFocus());  // no cursor in the pictures
        for (int mode : {0, 1}) {
            dlg.m_modeCombo.setCurrentIndex(mode);
            // A text wider than its field scrolls when the cursor goes to its end, and its first
            // letters are cut off.
            text->home(false);
            const QImage atStart = text->grab().toImage();
            text->end(false);
            EXPECT_TRUE(text->grab().toImage() == atStart) << text->text().toStdString();
        }
        Click(dlg, IDCANCEL);
    });
}

}  // namespace
