// The formatted hex field as a control of a platform dialog: the commit message reaches the
// dialog with the control's id, and Return and Escape stay in the field.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <utility>
#include <vector>

#include "QtAppFixture.h"
#include "controls/CHexFieldEdit.h"
#include "platform/DataExchange.h"
#include "platform/Dialog.h"

namespace {

using platform::ControlKind;

// Describes three controls: the edit that becomes the hex field, a plain edit for comparison and a
// default button for Return to press. The static lives until the program ends, so the returned
// reference stays valid for every dialog built from it.
const platform::DialogTemplate& FieldDialogTemplate() {
    static const platform::DialogTemplate dialogTemplate{
        900,
        "Field",
        200,
        60,
        "Arial",
        9,
        platform::kDlgSysMenu,
        0,
        {
            {1027, ControlKind::Edit, "", 10, 10, 40, 12, platform::kCenter},
            {1028, ControlKind::Edit, "", 60, 10, 40, 12},
            {platform::IDOK, ControlKind::DefPushButton, "OK", 10, 30, 50, 14},
        }};
    return dialogTemplate;
}

// A dialog that writes down each message before handling it and only counts OK and Cancel. Neither
// of those two overrides calls the base class, so a key that does reach the dialog is counted and
// the test can go on with it.
class FieldDialog : public platform::Dialog {
public:
    FieldDialog() : platform::Dialog(FieldDialogTemplate()) {}

    // Owned by the dialog as a plain member and tied to control 1027 by the data exchange;
    // GetDlgItem then returns this very object.
    CHexFieldEdit m_field;
    std::vector<std::pair<unsigned, platform::WPARAM>> m_messages;
    int m_okCalls = 0;
    int m_cancelCalls = 0;

    // Picks the commit messages out of the full record in order of arrival. Their wParam is the id
    // of the control that sent them.
    std::vector<platform::WPARAM> Commits() const {
        std::vector<platform::WPARAM> ids;
        for (const auto& [message, wParam] : m_messages) {
            if (message == WM_HEXFIELD_COMMIT) {
                ids.push_back(wParam);
            }
        }
        return ids;
    }

protected:
    void DoDataExchange(platform::DataExchange& dx) override {
        platform::DDX_Control(dx, 1027, m_field);
    }
    bool OnInitDialog() override {
        // Has to come before Configure. That call commits at once, and the test expects its
        // message to carry the id 1027, so the field must be tied to its control by then.
        platform::Dialog::OnInitDialog();
        m_field.Configure({.formatted = true, .hexMode = true, .byteCount = 1});
        return true;
    }
    platform::LRESULT WindowProc(unsigned message, platform::WPARAM wParam,
                                 platform::LPARAM lParam) override {
        // Recorded ahead of the base class, so a message is noted whatever its handling does.
        m_messages.emplace_back(message, wParam);
        return platform::Dialog::WindowProc(message, wParam, lParam);
    }
    void OnOK() override { ++m_okCalls; }
    void OnCancel() override { ++m_cancelCalls; }
};

class HexFieldEditDialog : public QtAppFixture {};

}  // namespace

TEST_F(HexFieldEditDialog, CommitReachesTheDialogWithTheControlId) {
    FieldDialog dialog;
    ASSERT_TRUE(dialog.Create());
    ASSERT_EQ(dialog.GetDlgItem(1027), &dialog.m_field);
    // Sent while the dialog was being created, before it is shown.
    EXPECT_EQ(dialog.Commits(), std::vector<platform::WPARAM>({1027}));  // from Configure
    EXPECT_FALSE(dialog.m_field.isReadOnly());

    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.m_field.setFocus();
    auto* ok = dialog.Item<QPushButton>(platform::IDOK);
    ASSERT_NE(ok, nullptr);
    QSignalSpy clicks(ok, &QPushButton::clicked);
    // Created after that first commit, so it stays one behind the dialog's own record: one signal
    // here against two messages there.
    QSignalSpy committed(&dialog.m_field, &CHexFieldEdit::Committed);

    QTest::keyClicks(&dialog.m_field, "0a");
    QTest::keyClick(&dialog.m_field, Qt::Key_Return);
    EXPECT_EQ(dialog.m_field.text(), QString("0A"));
    EXPECT_EQ(dialog.Commits(), std::vector<platform::WPARAM>({1027, 1027}));
    ASSERT_EQ(committed.count(), 1);
    EXPECT_EQ(committed.at(0).at(0).toInt(), 1027);
    EXPECT_EQ(clicks.count(), 0);  // the default button was not pressed

    QTest::keyClick(&dialog.m_field, Qt::Key_Escape);
    // Escape neither commits nor reaches OnCancel.
    EXPECT_EQ(dialog.Commits().size(), 2u);
    EXPECT_EQ(dialog.m_cancelCalls, 0);
    EXPECT_TRUE(dialog.isVisible());

    // Leaving the field commits it.
    QTest::keyClick(&dialog.m_field, Qt::Key_Tab);
    QWidget* other = dialog.GetDlgItem(1028);
    EXPECT_TRUE(other->hasFocus());
    // One entry each for Configure, Return and Tab.
    EXPECT_EQ(dialog.Commits(), std::vector<platform::WPARAM>({1027, 1027, 1027}));

    // The same keys in a plain edit of the dialog do reach it: the checks above can fail.
    QTest::keyClick(other, Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 1);
    QTest::keyClick(other, Qt::Key_Escape);
    EXPECT_EQ(dialog.m_cancelCalls, 1);
    // The plain edit sends no commit message, so the count stays at three.
    EXPECT_EQ(dialog.Commits().size(), 3u);
}
