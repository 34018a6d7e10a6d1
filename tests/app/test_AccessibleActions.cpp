// Actions a screen reader takes, through the accessibility interfaces: a menu item that opens a
// modal window lets the reader's call return first, and the push-like "Start READ-ALL" toggles
// as a click does.

#include <QAccessible>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>

#include "TerminalFixture.h"
#include "app/CAboutDlg.h"
#include "wireless/CWirelessUartDlg.h"

using namespace platform;
using testing_support::WaitUntil;

namespace {

// The interface a reader reaches from the window: a depth-first search by role and name.
QAccessibleInterface* Find(QAccessibleInterface* from, QAccessible::Role role,
                           const QString& name) {
    if (from->role() == role && from->text(QAccessible::Name) == name) {
        return from;
    }
    for (int i = 0; i < from->childCount(); ++i) {
        if (QAccessibleInterface* child = from->child(i)) {
            if (QAccessibleInterface* found = Find(child, role, name)) {
                return found;
            }
        }
    }
    return nullptr;
}

using AccessibleActionsTest = TerminalFixture;

TEST_F(AccessibleActionsTest, AboutFromTheMenuBarOpensOnceTheReadersCallHasReturned) {
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(m_dlg->MenuBar());
    QAccessibleInterface* item = Find(bar, QAccessible::MenuItem, QStringLiteral("About..."));
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->actionInterface(), nullptr);
    EXPECT_EQ(item->actionInterface()->actionNames(),
              QStringList{QAccessibleActionInterface::pressAction()});
    bool shown = false;
    const QPointer<QObject> watcher = testing_support::WhenModalShown([&](QWidget* modal) {
        auto* about = qobject_cast<CAboutDlg*>(modal);
        ASSERT_NE(about, nullptr);
        shown = true;
        about->EndDialog(IDOK);
    });
    item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(shown) << "the box ran modally inside the reader's call";
    EXPECT_TRUE(WaitUntil([&] { return shown; }));
    delete watcher.data();
}

TEST_F(AccessibleActionsTest, TogglingStartReadAllRunsItsClick) {
    m_dlg->OnWirelessUart();
    CWirelessUartDlg* wireless = State().m_pWirelessDlg;
    ASSERT_NE(wireless, nullptr);
    auto* readAll = wireless->Item<QPushButton>(IDC_READ_ALL);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(readAll);
    ASSERT_NE(iface->actionInterface(), nullptr);
    EXPECT_EQ(iface->role(), QAccessible::CheckBox);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Start READ-ALL"));
    iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    // Not connected: the click's refusal, and the button back up with its caption.
    ASSERT_TRUE(WaitUntil([&] { return m_boxes->Boxes().size() == 1; }));
    EXPECT_EQ(m_boxes->Boxes()[0].text.toStdString(), "Serial이 연결되지 않았습니다.");
    EXPECT_EQ(m_boxes->Boxes()[0].caption.toStdString(), "Warning");
    EXPECT_FALSE(readAll->isChecked());
    EXPECT_FALSE(iface->state().checked);
    EXPECT_EQ(readAll->text().toStdString(), "Start READ-ALL");
}

}  // namespace
