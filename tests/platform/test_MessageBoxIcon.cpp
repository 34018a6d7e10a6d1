// A real message box tells a screen reader what its icon says: an error from a notice.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>

#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "support/QtTestApp.h"

using namespace platform;

namespace {

// Opens a real modal message box for each of four icons and reads the name that the icon's label
// gives to accessibility. The callback handed to WhenModalShown does the reading while the box is
// up and then accepts it, which lets MessageBox return.
TEST(MessageBoxIconTest, TheIconIsNamedForWhatItSays) {
    testing_support::QtApp();
    const struct {
        unsigned icon;
        const char* name;
    } cases[] = {{MB_ICONERROR, "Error"},
                 {MB_ICONEXCLAMATION, "Warning"},
                 {MB_ICONINFORMATION, "Information"},
                 {MB_ICONQUESTION, "Question"}};
    for (const auto& c : cases) {
        QString name;
        const QPointer<QObject> watcher = testing_support::WhenModalShown([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            auto* picture = box->findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
            ASSERT_NE(picture, nullptr);
            name = QAccessible::queryAccessibleInterface(picture)->text(QAccessible::Name);
            box->accept();
        });
        MessageBox(nullptr, QStringLiteral("text"), QStringLiteral("caption"), c.icon);
        // The QPointer turns null if the watcher has already gone, and deleting null does nothing,
        // so this holds in either case before the next icon starts.
        delete watcher.data();
        EXPECT_EQ(name.toStdString(), c.name) << c.icon;
    }
}

}  // namespace
