/*
 * Searches the pane's text from a row of small controls and reports the result in a label. Typing,
 * Next and Previous record a wanted direction and a start position; TryJump answers once enough
 * text has been scanned, either straight away for Next and Previous or after one of the slices
 * that a zero-delay timer runs. The pane's selection doubles as the current match: jumps start
 * from it and CountText works out "3 of 120" from it, so a jump has to select before the label is
 * refreshed. A second timer limits how often the label changes.
 */
#include "CTermFindBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimerEvent>
#include <QToolButton>

#include "CTermView.h"

namespace {

// A slice of counting ends after this long: well inside a frame, so typing and receiving go on.
constexpr qint64 kSliceMs = 6;
// Units counted between two looks at the clock.
constexpr qsizetype kSliceUnits = qsizetype(1) << 16;
// A selection longer than this, or over a line break, is not taken as the text to find.
constexpr qsizetype kMaxTakenSelection = 256;
// The count is shown again at most this often.
constexpr qint64 kCountIntervalMs = 16;

}  // namespace

CTermFindBar::CTermFindBar(CTermView& pane)
    : QWidget(&pane),
      m_pane(pane),
      m_finder(pane.Store()),
      m_field(new QLineEdit(this)),
      m_matchCase(new QCheckBox(tr("Match case"), this)),
      m_previous(new QToolButton(this)),
      m_next(new QToolButton(this)),
      m_count(new QLabel(this)),
      m_close(new QToolButton(this)) {
    setObjectName(QStringLiteral("findBar"));
    // The window's font, not the pane's text font.
    setFont(QApplication::font());
    // A child widget does not fill its own background by default, which would leave the gaps
    // between the controls unpainted.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);

    m_field->setObjectName(QStringLiteral("findText"));
    m_field->setAccessibleName(tr("Find text"));
    m_field->setPlaceholderText(tr("Find"));
    m_matchCase->setObjectName(QStringLiteral("findMatchCase"));
    m_previous->setObjectName(QStringLiteral("findPrevious"));
    m_previous->setArrowType(Qt::UpArrow);
    m_previous->setAccessibleName(tr("Previous match"));
    m_previous->setToolTip(tr("Previous match (Shift+F3)"));
    m_next->setObjectName(QStringLiteral("findNext"));
    m_next->setArrowType(Qt::DownArrow);
    m_next->setAccessibleName(tr("Next match"));
    m_next->setToolTip(tr("Next match (F3)"));
    m_count->setObjectName(QStringLiteral("findCount"));
    m_count->setAccessibleDescription(tr("Matches"));
    // Reserves fourteen digit widths so that the field does not change size with every new count;
    // a longer text can still widen the label.
    m_count->setMinimumWidth(m_count->fontMetrics().horizontalAdvance(QStringLiteral("0")) * 14);
    m_close->setObjectName(QStringLiteral("findClose"));
    m_close->setText(QStringLiteral("\u00D7"));
    m_close->setAccessibleName(tr("Close find"));
    m_close->setToolTip(tr("Close (Esc)"));
    m_close->setAutoRaise(true);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 1, 2, 1);
    layout->setSpacing(4);
    layout->addWidget(m_field, 1);
    layout->addWidget(m_matchCase);
    layout->addWidget(m_previous);
    layout->addWidget(m_next);
    layout->addWidget(m_count);
    layout->addWidget(m_close);

    // Key events go to the child that has the focus, not to the bar, so each control that can take
    // it is filtered; the label is left out.
    for (QWidget* child : {static_cast<QWidget*>(m_field), static_cast<QWidget*>(m_matchCase),
                           static_cast<QWidget*>(m_previous), static_cast<QWidget*>(m_next),
                           static_cast<QWidget*>(m_close)}) {
        child->installEventFilter(this);
    }
    connect(m_field, &QLineEdit::textChanged, this, [this] { OnPatternChanged(); });
    connect(m_matchCase, &QCheckBox::toggled, this, [this] { OnPatternChanged(); });
    connect(m_previous, &QToolButton::clicked, this, [this] { FindPrevious(); });
    connect(m_next, &QToolButton::clicked, this, [this] { FindNext(); });
    connect(m_close, &QToolButton::clicked, this, [this] { Close(); });
    // Hidden explicitly, or showing the pane would show the bar along with it.
    hide();
}

void CTermFindBar::Open() {
    qsizetype start = 0;
    qsizetype end = 0;
    m_pane.GetSel(start, end);
    if (start < end && end - start <= kMaxTakenSelection &&
        m_pane.LineOfPosition(start) == m_pane.LineOfPosition(end)) {
        // With the bar still hidden this only sets the pattern; with it open, the change also
        // starts a jump from the selection.
        m_field->setText(m_pane.TextRange(start, end));
    }
    // Read before show(), as only a real opening stops the pane from following and resumes
    // counting. The layout call comes after show() because it gives a hidden bar no room.
    const bool wasVisible = isVisible();
    show();
    m_pane.LayoutFindBar();
    m_field->setFocus(Qt::ShortcutFocusReason);
    m_field->selectAll();
    if (!wasVisible) {
        m_pane.SetFollowEnd(false);
        Count();
    }
}

// Drops the pending jump as well as the timers, so that nothing moves the view later. The finder
// keeps its pattern, and the last repaint removes the match colours, which are painted only while
// the bar is shown.
void CTermFindBar::Close() {
    m_sliceTimer.stop();
    m_countTimer.stop();
    m_jump = Jump::None;
    hide();
    m_pane.LayoutFindBar();
    m_pane.SetFollowEnd(true);
    m_pane.setFocus(Qt::OtherFocusReason);
    m_pane.viewport()->update();
}

void CTermFindBar::SetHexPane(bool hex) {
    if (hex == m_bHexPane) {
        return;
    }
    m_bHexPane = hex;
    OnPatternChanged();
}

void CTermFindBar::SelectionBounds(qsizetype* start, qsizetype* end) const {
    m_pane.GetSel(*start, *end);
}

void CTermFindBar::FindNext() {
    if (!m_finder.IsActive()) {
        return;
    }
    qsizetype start = 0;
    qsizetype end = 0;
    SelectionBounds(&start, &end);
    m_jump = Jump::Forward;
    // One past the start of a selection, or the current match would be found again: with 10 to 14
    // selected the search starts at 11, with only a caret at 10 it starts at 10.
    m_jumpFrom = start < end ? start + 1 : start;
    TryJump();
    Count();
}

void CTermFindBar::FindPrevious() {
    if (!m_finder.IsActive()) {
        return;
    }
    qsizetype start = 0;
    qsizetype end = 0;
    SelectionBounds(&start, &end);
    m_jump = Jump::Backward;
    m_jumpFrom = start;
    TryJump();
    Count();
}

void CTermFindBar::OnPatternChanged() {
    m_finder.SetPattern(m_field->text(), m_matchCase->isChecked(), m_bHexPane);
    if (!isVisible()) {
        return;
    }
    // From the current match on, so that typing one more letter keeps it when it still fits;
    // without one, from the top of the view.
    qsizetype start = 0;
    qsizetype end = 0;
    SelectionBounds(&start, &end);
    if (start == end) {
        start = m_pane.RowAt(m_pane.verticalScrollBar()->value()).start;
    }
    m_jump = m_finder.IsActive() ? Jump::Forward : Jump::None;
    m_jumpFrom = start;
    m_bNewPattern = true;
    Count();
    // With nothing left to scan no slice will run, so the answer to the new pattern has to be
    // shown here.
    if (m_finder.IsComplete()) {
        ShowCount();
    }
    m_pane.viewport()->update();
}

void CTermFindBar::OnPaneChanged() {
    if (isVisible() && m_finder.IsActive() && !m_finder.IsComplete()) {
        Count();
    }
}

void CTermFindBar::OnPaneEmptied() {
    // Every match went with the text, the one the view held too: the pane follows the newest
    // text again, and counting begins again with what comes; the field stays.
    m_finder.Reset();
    if (isVisible()) {
        m_pane.SetFollowEnd(true);
    }
    CountChanged();
}

void CTermFindBar::Count() {
    if (!m_finder.IsComplete() && !m_sliceTimer.isActive()) {
        m_sliceTimer.start(0, this);
    }
    CountChanged();
}

void CTermFindBar::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_sliceTimer.timerId()) {
        CountSlice();
        return;
    }
    if (event->timerId() == m_countTimer.timerId()) {
        ShowCount();
        return;
    }
    QWidget::timerEvent(event);
}

void CTermFindBar::CountSlice() {
    QElapsedTimer clock;
    clock.start();
    const qsizetype before = m_finder.Count();
    bool done = false;
    // Scans at least one block, then looks at the clock after each: if a block takes 2 ms, three
    // run and the slice ends at 6 ms.
    do {
        done = m_finder.Scan(kSliceUnits);
    } while (!done && clock.elapsed() < kSliceMs);
    // The timer repeats, so it must be stopped or it would keep firing with nothing left to count.
    if (done) {
        m_sliceTimer.stop();
    }
    TryJump();
    if (m_finder.Count() != before) {
        // New matches in view are marked with the pane's next frame, and the count shown at
        // most once a frame: during a flood every turn of the event loop counts a few more.
        m_pane.RepaintNow();
        CountChanged();
    } else if (done) {
        // Without new matches the text can still change at the end: a blank label becomes "No
        // matches".
        CountChanged();
    }
    if (done && m_bNewPattern) {
        ShowCount();  // the answer to what the user typed is not held back
    }
}

// Shows a changed text now or when the interval is over: 5 ms after the last showing, the timer is
// set for 11 ms. A running timer is not restarted, so a steady stream of matches cannot keep
// putting the label off.
void CTermFindBar::CountChanged() {
    if (CountText() == m_count->text()) {
        m_countTimer.stop();
        return;
    }
    if (!m_countClock.isValid() || m_countClock.elapsed() >= kCountIntervalMs) {
        ShowCount();
    } else if (!m_countTimer.isActive()) {
        m_countTimer.start(static_cast<int>(kCountIntervalMs - m_countClock.elapsed()), this);
    }
}

void CTermFindBar::ShowCount() {
    m_bNewPattern = false;
    m_countTimer.stop();
    m_countClock.start();
    UpdateCount();
}

void CTermFindBar::TryJump() {
    TermTextFinder::Match match;
    const bool complete = m_finder.IsComplete();
    if (m_jump == Jump::Forward) {
        match = m_finder.Next(m_jumpFrom);
        if (!match.IsValid()) {
            // Not found yet is not the same as not there: the jump stays pending until the rest is
            // scanned, and only then goes round to the top.
            if (!complete) {
                return;
            }
            match = m_finder.Next(0);  // on from the top
        }
    } else if (m_jump == Jump::Backward) {
        // Text before the start position that is not scanned yet could hold a nearer match, so
        // with 1000 units scanned a jump back from 5000 waits. Going round to the bottom needs the
        // complete count, as the last match is unknown until then.
        if (m_finder.ScannedTo() < m_jumpFrom && !complete) {
            return;
        }
        match = m_finder.Previous(m_jumpFrom);
        if (!match.IsValid()) {
            if (!complete) {
                return;
            }
            match = m_finder.Previous(m_pane.TextLength());  // on from the bottom
        }
    } else {
        return;
    }
    // Cleared even when nothing was found, so that later slices do not move the view for a request
    // already answered.
    m_jump = Jump::None;
    if (match.IsValid()) {
        m_pane.ShowFindMatch(match.start, match.end);
    }
    // Needed even if the count is unchanged, since the new selection changes the position shown.
    ShowCount();
}

void CTermFindBar::UpdateCount() {
    const QString text = CountText();
    if (m_count->text() != text) {
        m_count->setText(text);
    }
}

QString CTermFindBar::CountText() const {
    QString text;
    switch (m_finder.GetProblem()) {
        case TermTextFinder::Problem::Empty:
            break;
        case TermTextFinder::Problem::OddDigits:
            text = tr("Odd number of hex digits");
            break;
        case TermTextFinder::Problem::None: {
            const qsizetype count = m_finder.Count();
            qsizetype start = 0;
            qsizetype end = 0;
            SelectionBounds(&start, &end);
            const TermTextFinder::Match current = m_finder.MatchAt(start);
            if (count == 0) {
                // Blank while counting goes on, because a match may still turn up.
                text = m_finder.IsComplete() ? tr("No matches") : QString();
            } else if (current.IsValid() && current.end == end) {
                text = tr("%1 of %2").arg(m_finder.IndexOf(start) + 1).arg(count);
            } else {
                // The plural form takes an int, so a larger count is capped.
                text = tr("%n matches", "", static_cast<int>(std::min<qsizetype>(count, INT_MAX)));
            }
            break;
        }
    }
    return text;
}

bool CTermFindBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        // Escape and F3 are the bar's while it has the focus, whatever the window binds.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_F3) {
            // Accepting the override makes Qt deliver the key as an ordinary key press, which the
            // switch below then handles, instead of triggering a window shortcut.
            event->accept();
            return false;
        }
    }
    if (event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    auto* key = static_cast<QKeyEvent*>(event);
    const bool shift = key->modifiers() & Qt::ShiftModifier;
    switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (watched != m_field) {
                break;  // a button's own key
            }
            shift ? FindPrevious() : FindNext();
            return true;
        case Qt::Key_F3:
            shift ? FindPrevious() : FindNext();
            return true;
        case Qt::Key_Escape:
            Close();
            return true;
        default:
            if (key->matches(QKeySequence::Find)) {
                m_field->setFocus(Qt::ShortcutFocusReason);
                m_field->selectAll();
                return true;
            }
            break;
    }
    return QWidget::eventFilter(watched, event);
}
