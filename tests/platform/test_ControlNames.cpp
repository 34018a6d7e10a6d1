// Names of controls without a caption: from the template, with the dialog's left text as the
// label a Linux screen reader follows, and the combo box that has no label.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "platform/Dialog.h"
#include "support/QtTestApp.h"

using namespace platform;

namespace {

const DialogTemplate& NamedTemplate() {
    static const DialogTemplate t{
        901,
        "Named",
        200,
        100,
        "MS Sans Serif",
        8,
        kDlgNone,
        0,
        {
            {-1, ControlKind::Text, "Speed", 4, 4, 40, 8},
            {-1, ControlKind::Text, "Mode", 4, 40, 40, 8},
            {20, ControlKind::Edit, "", 50, 4, 40, 12},
            {21, ControlKind::DropList, "", 50, 20, 40, 50, kNone, {"slow", "fast"}},
            {22, ControlKind::Edit, "", 50, 40, 40, 12},
            {23, ControlKind::DropList, "", 50, 60, 40, 50, kNone, {"on", "off"}},
            {24, ControlKind::DropList, "", 100, 60, 40, 50, kNone, {"up", "down"}},
        },
        nullptr,
        {{20, "Speed"}, {21, "Mode"}, {22, "Delay in ms"}}};
    return t;
}

class NamedDialog : public Dialog {
public:
    NamedDialog() : Dialog(NamedTemplate()) {}

protected:
    bool OnInitDialog() override {
        GetDlgItem(23)->setAccessibleName(QStringLiteral("Power"));
        return Dialog::OnInitDialog();
    }
};

QString LabelOf(QWidget* control) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
    const auto labels = iface->relations(QAccessible::Label);
    return labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
}

TEST(ControlNamesTest, NamesFromTheTemplateAndLeftTextsAsLabels) {
    testing_support::QtApp();
    NamedDialog dlg;
    ASSERT_TRUE(dlg.Create());
    const struct {
        int id;
        const char* name;
        const char* label;
        const char* description;
    } cases[] = {
        {20, "Speed", "Speed", ""},   // an edit beside its left text
        {21, "Mode", "Mode", ""},     // a combo box beside its left text
        {22, "Delay in ms", "", ""},  // no left text says it: a name alone
        {23, "Power", "", "Power"},   // named in code, no label: the description too
        {24, "", "", ""},             // neither: nothing made up
    };
    for (const auto& c : cases) {
        QWidget* control = dlg.GetDlgItem(c.id);
        EXPECT_EQ(control->accessibleName(), QString::fromUtf8(c.name)) << c.id;
        EXPECT_EQ(LabelOf(control), QString::fromUtf8(c.label)) << c.id;
        EXPECT_EQ(control->accessibleDescription(), QString::fromUtf8(c.description)) << c.id;
    }
    // What a reader gets: the edit's name; the combo box's name is its current item on Linux,
    // what it is for comes from its label.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(dlg.GetDlgItem(22))->text(QAccessible::Name),
              QStringLiteral("Delay in ms"));
    dlg.Item<QComboBox>(21)->setCurrentIndex(1);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(dlg.GetDlgItem(21))->text(QAccessible::Value),
              QStringLiteral("fast"));
}

}  // namespace
