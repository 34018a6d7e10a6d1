// The input rule of number fields: digits only, and no number beyond a 32-bit int, for text
// typed or pasted into a real line edit.

#include <gtest/gtest.h>

#include <QLineEdit>

#include "platform/NumberFieldValidator.h"
#include "support/QtTestApp.h"

using platform::NumberFieldValidator;

namespace {

struct Case {
    const char* text;
    bool taken;
};

const Case kCases[] = {
    {"", true},
    {"0", true},
    {"1028", true},
    {"2147483647", true},
    {"0002147483647", true},  // leading zeros do not make the number larger
    {"2147483648", false},
    {"99999999999", false},
    {"-1", false},
    {"+1", false},
    {" 1", false},
    {"1 ", false},
    {"1a", false},
    {"1,000", false},
    {"\xd9\xa1", false},  // ARABIC-INDIC DIGIT ONE: a digit, but not one the field reads
};

TEST(NumberFieldValidator, TakesOnlyDigitsThatFitAnInt) {
    NumberFieldValidator validator;
    for (const Case& c : kCases) {
        QString text = QString::fromUtf8(c.text);
        int pos = 0;
        EXPECT_EQ(validator.validate(text, pos) == QValidator::Acceptable, c.taken) << c.text;
    }
}

TEST(NumberFieldValidator, APasteOrAKeyThatWouldBreakTheRuleLeavesTheFieldAsItWas) {
    testing_support::QtApp();
    QLineEdit edit;
    edit.setValidator(new NumberFieldValidator(&edit));
    for (const Case& c : kCases) {
        edit.setText(QStringLiteral("7"));
        edit.selectAll();
        edit.insert(QString::fromUtf8(c.text));  // what a paste over the selection does
        EXPECT_EQ(edit.text(), c.taken ? QString::fromUtf8(c.text) : QStringLiteral("7")) << c.text;
    }
    edit.setText(QStringLiteral("214748364"));
    edit.end(false);
    edit.insert(QStringLiteral("8"));
    EXPECT_EQ(edit.text(), QStringLiteral("214748364"));
    edit.insert(QStringLiteral("7"));
    EXPECT_EQ(edit.text(), QStringLiteral("2147483647"));
}

}  // namespace
