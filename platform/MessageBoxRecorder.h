#pragma once
// For tests: while an instance lives, message boxes are not shown; each is recorded with its text,
// caption, icon and the window it would go over, and answered at once.

#include <QString>
#include <vector>

class QWidget;

namespace platform {

struct RecordedMessageBox {
    QString text;
    QString caption;
    unsigned icon;  // one of the MB_ICON* values, 0 for none
    // The window the box would block, null for none; to compare with, it may have gone since.
    const QWidget* over = nullptr;
};

class MessageBoxRecorder {
public:
    explicit MessageBoxRecorder(int answer = 1);
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    const std::vector<RecordedMessageBox>& Boxes() const { return m_boxes; }
    // The choice a ChoiceBox takes meanwhile (its index); without one it takes its Escape answer.
    void AnswerChoicesWith(int choice) { m_choice = choice; }
    void Clear() { m_boxes.clear(); }

    // Called by the message box functions; returns the answer, or -1 when no recorder is active.
    static int Record(const QString& text, const QString& caption, unsigned icon,
                      const QWidget* over);
    // The active recorder's choice for a ChoiceBox, -1 for none.
    static int Choice();

private:
    std::vector<RecordedMessageBox> m_boxes;
    int m_answer;
    int m_choice = -1;
    MessageBoxRecorder* m_previous;
};

}  // namespace platform
