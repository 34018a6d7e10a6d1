#pragma once
// The log pane of the terminal window (the RX and TX panes). A read-only, multi-line text pane
// that the program only ever appends to, scrolls to the bottom and empties past a limit; the user
// selects, copies, selects all and clears.
//
// It is a pane of its own rather than a text-document widget: the default hex notation without a
// line-feed byte grows one line to millions of characters, and a document widget lays the whole
// paragraph out again on every insert. Here an append costs the length of what is appended, the
// painter draws only what is in view, and "repaint at once" is honoured at display rate.

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>

#include "FramePacing.h"
#include "TermTextDecoder.h"
#include "TermTextMetrics.h"
#include "TermTextStore.h"
#include "TermTextWrap.h"

class CTermFindBar;
class QAction;
class QMenu;

class CTermView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Window style bits that Create understands; the rest (read-only, multi-line, want-return)
    // is what the pane always is.
    static constexpr std::uint32_t kStyleVisible = 0x10000000;
    static constexpr std::uint32_t kStyleBorder = 0x00800000;
    static constexpr std::uint32_t kStyleVScroll = 0x00200000;
    static constexpr std::uint32_t kStyleHScroll = 0x00100000;

    explicit CTermView(QWidget* parent = nullptr);
    ~CTermView() override;

    // Makes the pane a child of parent at rect with the control id. Always succeeds.
    virtual bool Create(std::uint32_t style, const QRect& rect, QWidget* parent, int id);
    // The main window's set-up of a log pane, in one place for the window, its tests and the
    // benchmarks: Create with the styles child, visible, border, both scroll bars, multi-line,
    // read-only and want-return, "Arial" 15, white background.
    bool CreateLogPane(const QRect& rect, QWidget* parent, int id);
    // height > 0: the character cell height in pixels (as a font request by cell height);
    // height < 0: the character height without internal leading. Normal weight, upright.
    void SetPaneFont(int height, const QString& faceName);
    // Characters beyond which the next append empties the pane; 0 means no limit.
    void SetTextLimit(int limit);
    int GetTextLimit() const { return m_nTextLimit; }
    // Characters the pane takes before the limit rule empties it at the next append: negative
    // past the limit, the largest value without a limit.
    qsizetype RoomBeforeLimit() const {
        return m_nTextLimit != 0 ? m_nTextLimit - m_store.Length()
                                 : std::numeric_limits<qsizetype>::max();
    }
    // The most characters that an append of bytes bytes adds.
    static constexpr qsizetype MaxCharacters(std::size_t bytes) {
        return static_cast<qsizetype>(TermTextDecoder::OutputCapacity(bytes));
    }
    // The limit rule, then the bytes at the end of the text.
    void AppendText(std::string_view bytes);
    void SetBackgroundColor(const QColor& color);

    // The writing steps of the receive display and the transmit echo, in this order:
    // SetSelectionToEnd, AppendText, ScrollToBottom, RepaintNow.
    void SetSelectionToEnd();
    void ScrollToBottom();
    // Shows the text on the next frame (at most a frame time from now, FramePacing).
    void RepaintNow();

    // Context-menu commands; they act on this pane.
    void OnCopy();
    void OnSelectAll();
    void OnClear();
    // "Wrap lines": long lines wrap at the pane's width instead of running on past its right edge.
    void OnWrapLines();
    // "Time stamps": the owner puts the time in front of each line of what arrives from now on.
    void OnTimeStamps();
    // "Save As...": the pane's text, as Copy gives it, to a UTF-8 file chosen in Qt's own file
    // dialog; a failure is told in a box.
    void OnSaveAs();
    // "Find...": opens the pane's find bar (CTermFindBar) with the focus in its field.
    void OnFind();
    // The pane's text to path; false with the reason in error.
    bool SaveText(const QString& path, QString* error) const;
    void OnCommand(unsigned command);
    // The pop-up of menu IDR_MENU_INRICH, owned by the pane, its actions wired to OnCommand. Shown
    // at the cursor on a right-button press; tests trigger its actions directly.
    QMenu* CreateContextMenu();

    // Off when the pane is made, as the window is designed; the owner keeps the user's choice.
    void SetWrapLines(bool wrap);
    bool IsWrapLines() const { return m_bWrapLines; }
    // Off when the pane is made; the owner keeps the user's choice and makes the stamps.
    void SetTimeStamps(bool on) { m_bTimeStamps = on; }
    bool IsTimeStamps() const { return m_bTimeStamps; }
    // Whether text appended now begins a line (the pane is empty or its text ends with a break).
    bool IsAtLineStart() const;
    // The notation the owner writes the bytes in: in a HEX pane find takes byte pairs.
    void SetHexNotation(bool hex);
    bool IsHexNotation() const { return m_bHexNotation; }

    // Find. The bar is made on first use; null before.
    CTermFindBar* FindBar() const { return m_pFindBar; }
    // Selects a match and scrolls it into view; the view stays there (SetFollowEnd(false)).
    void ShowFindMatch(qsizetype start, qsizetype end);
    // Whether SetSelectionToEnd and ScrollToBottom follow the newest text. Off while the user
    // finds; on again when the bar closes or the user scrolls to the end.
    void SetFollowEnd(bool follow) { m_bFollowEnd = follow; }
    bool IsFollowingEnd() const { return m_bFollowEnd; }
    // Makes room above the text for the find bar while it is shown.
    void LayoutFindBar();
    const TermTextStore& Store() const { return m_store; }

    // Reading the pane.
    QString Text() const { return m_store.Text(); }  // line breaks as "\n"
    qsizetype TextLength() const { return m_store.Length(); }
    QString TextRange(qsizetype start, qsizetype end) const { return m_store.Mid(start, end); }
    QString SelectedText() const;
    qsizetype LineCount() const { return m_store.LineCount(); }
    qsizetype LineOfPosition(qsizetype position) const { return m_store.LineOfPosition(position); }
    qsizetype LineStart(qsizetype line) const { return m_store.LineStart(line); }
    qsizetype LineEnd(qsizetype line) const { return m_store.LineEnd(line); }
    // Rows on screen: one per line, or more for a long line while lines wrap.
    qsizetype RowCount() const;
    TermTextWrap::Row RowAt(qsizetype row) const;
    qsizetype RowOfPosition(qsizetype position) const;
    void GetSel(qsizetype& start, qsizetype& end) const;
    qsizetype CaretPosition() const { return m_caret; }
    // anchor stays put, caret is where extending goes on; both are clamped to the text.
    void SetSel(qsizetype anchor, qsizetype caret);

    // Geometry, in viewport coordinates.
    QRect CharacterRect(qsizetype position) const;
    qsizetype PositionAt(const QPoint& point) const;
    void EnsureVisible(qsizetype position);
    int LineHeight() const { return m_metrics.LineHeight(); }

    // Frame pacing, for tests and benchmarks.
    bool IsFramePending() const { return m_bFramePending; }
    void FlushPendingFrame();
    quint64 PaintCount() const { return m_paintCount; }
    std::size_t StorageBytes() const { return m_store.MemoryBytes() + m_wrap.MemoryBytes(); }

signals:
    void ContextMenuShown(QMenu* menu);
    // The user turned "Wrap lines" on or off.
    void WrapLinesChanged(bool wrap);
    // The user turned "Time stamps" on or off.
    void TimeStampsChanged(bool on);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ApplyLimitRule();
    double WrapWidth() const;
    // Lays the rows out again after the width or the font changed, keeping the top row's text
    // in view.
    void Relayout();
    void EmptyPane();
    void ScheduleFrame();
    int FrameDelayMs() const;
    void OnFrameTimer();
    void RunFrame();
    void UpdateScrollBars();
    void ApplyScrollToBottom();
    bool IsEndInView(int viewportWidth) const;
    void FollowEnd();
    void ShowContextMenu(const QPoint& globalPos);
    QAction* AddCommand(QMenu* menu, unsigned command, const QString& text);
    void SetSelection(qsizetype anchor, qsizetype caret, bool notify);
    void NotifySelection();
    void NotifyTextInserted();
    void DragTo(const QPoint& point);
    void CopyToSelectionClipboard();
    void WordBounds(qsizetype position, qsizetype* start, qsizetype* end) const;
    qsizetype CharacterAt(const QPoint& point) const;
    qsizetype RowAtY(int y) const;
    // Draws the part of row between left and right, pixel offsets from the row's start.
    void DrawRowText(QPainter& painter, const TermTextWrap::Row& row, int y, double left,
                     double right, const QColor& color) const;
    // Marks the matches of the find bar on the part of row between left and right.
    void DrawFindMatches(QPainter& painter, const TermTextWrap::Row& row, int y, double left,
                         double right) const;
    // After the user moved a scroll bar: a view left at the end follows the end again.
    void OnUserScrolled();
    void DrawSymbol(QPainter& painter, char16_t symbol, double x, int y, double advance,
                    const QColor& color) const;

    int m_nTextLimit = 0;
    QFont m_font;
    QColor m_background;
    TermTextMetrics m_metrics;
    TermTextStore m_store;
    TermTextDecoder m_decoder;
    TermTextWrap m_wrap;
    bool m_bWrapLines = false;
    bool m_bTimeStamps = false;
    bool m_bHScroll = false;  // the style asked for a horizontal scroll bar

    qsizetype m_anchor = 0;
    qsizetype m_caret = 0;

    // Pacing: appends set the flags, the frame timer does the work once per frame.
    QBasicTimer m_frameTimer;
    QElapsedTimer m_frameClock;
    qint64 m_lastFrameMs = -FramePacing::kFrameMs;  // a frame time before the clock's start
    qint64 m_lastChangeMs = 0;
    bool m_bFramePending = false;
    bool m_bLayoutDirty = true;
    bool m_bScrollToBottomPending = false;
    quint64 m_paintCount = 0;

    // Mouse selection.
    enum class DragMode { None, Characters, Words };
    DragMode m_dragMode = DragMode::None;
    qsizetype m_wordAnchorStart = 0;
    qsizetype m_wordAnchorEnd = 0;
    QPoint m_lastDragPoint;
    QBasicTimer m_autoScrollTimer;

    CTermFindBar* m_pFindBar = nullptr;
    bool m_bFollowEnd = true;
    bool m_bHexNotation = false;

    // Text already announced to assistive technology.
    qsizetype m_accessibleLength = 0;
};
