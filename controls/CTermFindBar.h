#pragma once
// The find bar of a log pane: a slim row over the pane's text (a child of the pane, which makes
// room for it) with the text field, "Match case", Previous / Next and the count "3 of 120".
// Enter / Shift+Enter and F3 / Shift+F3 go to the next and previous match, Escape closes the bar
// and gives the focus back to the pane.
//
// The pane may hold ten million characters and keep receiving while the user finds, so the bar
// counts in slices on the UI thread: each slice a few milliseconds of TermTextFinder::Scan, the
// next one after the events that came meanwhile. The text is never copied. A jump asked for
// before counting has got that far (typing, Next at the end of what is counted) waits for the
// slice that gets there. While the user finds, the pane holds its view instead of following the
// end (CTermView::ShowFindMatch); closing the bar, scrolling to the end, or the limit rule
// emptying the pane (the match goes with its text) lets it follow again.

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QWidget>

#include "TermTextFinder.h"

class CTermView;
class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

class CTermFindBar : public QWidget {
    Q_OBJECT
public:
    // A child of pane, shown by Open.
    explicit CTermFindBar(CTermView& pane);

    // Shows the bar with the focus in the field, its text selected; a short selection on one
    // line of the pane becomes the text to find.
    void Open();
    void Close();
    void FindNext();
    void FindPrevious();
    // The pane shows hex pairs: a field of hex digits is bytes.
    void SetHexPane(bool hex);

    // The pane's calls: text was appended (once a frame), or the pane was emptied.
    void OnPaneChanged();
    void OnPaneEmptied();

    const TermTextFinder& Finder() const { return m_finder; }
    // Until the count is final and shown.
    bool IsCounting() const { return m_sliceTimer.isActive() || m_countTimer.isActive(); }
    QLineEdit* Field() const { return m_field; }
    QCheckBox* MatchCaseBox() const { return m_matchCase; }
    QLabel* CountLabel() const { return m_count; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    enum class Jump { None, Forward, Backward };
    // The field or the case rule changed: count again, and go to the first match from the
    // current one (or the top of the view) on.
    void OnPatternChanged();
    void Count();
    void CountSlice();
    // Goes to the match the pending jump asks for once counting allows it.
    void TryJump();
    void UpdateCount();
    QString CountText() const;
    // The count changed: shown now, or once the last showing is a frame time ago.
    void CountChanged();
    void ShowCount();
    // Where Next and Previous start: the selection, or the caret without one.
    void SelectionBounds(qsizetype* start, qsizetype* end) const;

    CTermView& m_pane;
    TermTextFinder m_finder;
    QLineEdit* m_field;
    QCheckBox* m_matchCase;
    QToolButton* m_previous;
    QToolButton* m_next;
    QLabel* m_count;
    QToolButton* m_close;
    QBasicTimer m_sliceTimer;
    QBasicTimer m_countTimer;
    QElapsedTimer m_countClock;
    bool m_bHexPane = false;
    bool m_bNewPattern = false;  // counting for a pattern the user just gave, shown at once
    Jump m_jump = Jump::None;
    qsizetype m_jumpFrom = 0;
};
