// A box whose buttons name its answers: the one pressed is the answer, the first is the default,
// and Escape gives the answer the caller named for it.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QTest>

#include "platform/MessageBox.h"
#include "platform/MessageBoxRecorder.h"
#include "support/QtTestApp.h"

using namespace platform;

namespace {

// A choice's position here is its answer: 0 is what Enter gives, and the tests name 2, "Ignore",
// as the Escape answer.
const QStringList kChoices = {QStringLiteral("Receive"), QStringLiteral("Choose Folder..."),
                              QStringLiteral("Ignore")};

// The answer of a real box that the user answers with answer(box).
int AnswerBox(const std::function<void(QMessageBox&)>& answer) {
    testing_support::QtApp();
    // The watcher has to be in place before ChoiceBox is called, because the call returns only
    // once the box has been answered.
    const QPointer<QObject> watcher = testing_support::WhenModalShown([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        answer(*box);
    });
    const int choice = ChoiceBox(nullptr, QStringLiteral("Receive them?"),
                                 QStringLiteral("File Transfer"), kChoices, 2);
    // The QPointer reads null if the watcher is already gone, and deleting null does nothing.
    delete watcher.data();
    return choice;
}

// Compares the whole button text, so a mnemonic ampersand added to a caption would count as a
// mismatch.
QAbstractButton* ButtonNamed(QMessageBox& box, const QString& text) {
    for (QAbstractButton* button : box.buttons()) {
        if (button->text() == text) {
            return button;
        }
    }
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

TEST(ChoiceBoxTest, TheButtonPressedIsTheAnswer) {
    for (int i = 0; i < kChoices.size(); ++i) {
        EXPECT_EQ(AnswerBox([&](QMessageBox& box) {
                      // Rules out an extra button, such as a Cancel added for Escape.
                      EXPECT_EQ(box.buttons().size(), kChoices.size());
                      ButtonNamed(box, kChoices[i])->click();
                  }),
                  i);
    }
}

TEST(ChoiceBoxTest, EnterTakesTheFirstChoiceAndEscapeTheOneNamedForIt) {
    EXPECT_EQ(AnswerBox([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }), 0);
    EXPECT_EQ(AnswerBox([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }), 2);
}

TEST(ChoiceBoxTest, ARecorderAnswersWithItsChoiceOrElseWithTheEscapeAnswer) {
    testing_support::QtApp();
    // The recorder is never passed to ChoiceBox; its being alive is enough for the calls below to
    // be answered without a user.
    MessageBoxRecorder recorder;
    EXPECT_EQ(ChoiceBox(nullptr, QStringLiteral("q"), QStringLiteral("c"), kChoices, 2), 2);
    recorder.AnswerChoicesWith(1);
    EXPECT_EQ(ChoiceBox(nullptr, QStringLiteral("q"), QStringLiteral("c"), kChoices, 2), 1);
    // 7 is no index into the three choices, so the answer falls back to 2.
    recorder.AnswerChoicesWith(7);
    EXPECT_EQ(ChoiceBox(nullptr, QStringLiteral("q"), QStringLiteral("c"), kChoices, 2), 2);
    // Fallback answers are recorded too; the assertion also guards the index below.
    ASSERT_EQ(recorder.Boxes().size(), 3u);
    EXPECT_EQ(recorder.Boxes()[0].text, QStringLiteral("q"));
}

}  // namespace
