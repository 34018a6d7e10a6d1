#include "CTermView.h"

#include "res/Resources.h"
#include "res/resource.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QSaveFile>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <limits>

#include "CTermFindBar.h"
#include "CTermViewAccessible.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "platform/TemplateText.h"

namespace {

// The property the dialog platform reads a control's id from.
const char* const kControlIdProperty = "dlgCtrlId";

// Room left of the text and above the first line, in pixels, as an edit control leaves.
constexpr int kMarginLeft = 2;
constexpr int kMarginTop = 1;
// Room right of the longest line, so that the end of the text is not glued to the edge.
constexpr int kMarginRight = 4;
constexpr int kAutoScrollMs = 50;
// The narrowest rows wrapping makes, in average characters.
constexpr int kMinWrapChars = 8;
// Behind the matches of the find bar other than the selected one.
const QColor kFindMatchColor(255, 226, 120);

// Decoding happens in slices so that the units of any append fit a buffer on the stack.
constexpr std::size_t kDecodeSlice = 1024;
// Printable runs at least this long are stored straight; shorter ones may go through the decoder.
constexpr std::size_t kShortPrintableRun = 16;

bool IsPrintableAscii(char c) {
    return c >= 0x20 && c < 0x7F;
}

int ClampToInt(double value) {
    if (value <= 0) {
        return 0;
    }
    if (value >= std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(std::ceil(value));
}

bool IsWordUnit(char16_t c) {
    const QChar ch(c);
    return ch.isLetterOrNumber() || ch.isMark() || ch.isSurrogate() || c == u'_';
}

}  // namespace

CTermView::CTermView(QWidget* parent)
    : QAbstractScrollArea(parent), m_store(m_metrics), m_wrap(m_store) {
    CTermViewAccessible::InstallFactory();
    m_frameClock.start();
    m_font = font();
    m_metrics.SetFont(m_font);
    m_background = palette().color(QPalette::Base);
    // The control's own window has no tab stop; a click gives it the focus for the keys.
    setFocusPolicy(Qt::ClickFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    // The pane paints its whole viewport itself, background included.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFrameStyle(QFrame::NoFrame);
    // Scrolling by the user, not by the program, may bring back following the end. The action
    // is reported before the bar's value changes: look once it has.
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()}) {
        connect(bar, &QScrollBar::actionTriggered, this, [this] {
            QMetaObject::invokeMethod(
                this, [this] { OnUserScrolled(); }, Qt::QueuedConnection);
        });
        connect(bar, &QScrollBar::sliderReleased, this, [this] { OnUserScrolled(); });
    }
}

CTermView::~CTermView() {
    // The bar counts in the store: it goes first, not with the widget's children after the
    // store has gone.
    delete m_pFindBar;
}

bool CTermView::CreateLogPane(const QRect& rect, QWidget* parent, int id) {
    constexpr std::uint32_t kLogPaneStyle = 0x50B01804;
    const bool created = Create(kLogPaneStyle, rect, parent, id);
    SetPaneFont(15, QStringLiteral("Arial"));
    SetBackgroundColor(Qt::white);
    return created;
}

bool CTermView::Create(std::uint32_t style, const QRect& rect, QWidget* parent, int id) {
    if (parent && parentWidget() != parent) {
        setParent(parent);
    }
    setGeometry(rect);
    setProperty(kControlIdProperty, id);
    setObjectName(QStringLiteral("CTermView%1").arg(id));
    if (style & kStyleBorder) {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
    } else {
        setFrameStyle(QFrame::NoFrame);
    }
    setVerticalScrollBarPolicy((style & kStyleVScroll) ? Qt::ScrollBarAsNeeded
                                                       : Qt::ScrollBarAlwaysOff);
    m_bHScroll = (style & kStyleHScroll) != 0;
    setHorizontalScrollBarPolicy(m_bHScroll && !m_bWrapLines ? Qt::ScrollBarAsNeeded
                                                             : Qt::ScrollBarAlwaysOff);
    setVisible((style & kStyleVisible) != 0);
    m_bLayoutDirty = true;
    UpdateScrollBars();
    Relayout();
    return true;
}

void CTermView::SetPaneFont(int height, const QString& faceName) {
    QFont font(faceName);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    if (height != 0) {
        int pixels = std::abs(height);
        if (height > 0) {
            // A positive height asks for the character cell (ascent plus descent), not the em:
            // find the em size whose cell is that tall.
            QFont probe(font);
            probe.setPixelSize(100);
            const QFontMetricsF probeMetrics(probe);
            const double cell = probeMetrics.ascent() + probeMetrics.descent();
            if (cell > 0) {
                pixels = std::max(1, static_cast<int>(std::lround(height * 100.0 / cell)));
            }
        }
        font.setPixelSize(pixels);
    }
    m_font = font;
    setFont(m_font);
    m_metrics.SetFont(m_font);
    m_store.RecomputeWidths();
    m_bLayoutDirty = true;
    UpdateScrollBars();
    Relayout();
    viewport()->update();
}

void CTermView::SetTextLimit(int limit) {
    // Only the limit rule uses it. An edit control would also cut what goes beyond the limit;
    // the pane keeps it, so that a pane past its limit is emptied by the next append as the
    // rule says, rather than freezing full.
    m_nTextLimit = limit;
    // The blocks of a full pane are kept when the limit empties it: one more than the limit
    // takes, as the append that finds the pane past its limit comes on top.
    m_store.SetReuseLimit(limit > 0 ? limit + TermTextStore::kBlockChars : 0);
}

void CTermView::SetBackgroundColor(const QColor& color) {
    m_background = color;
    viewport()->update();
}

// --- writing -----------------------------------------------------------------------------------

void CTermView::ApplyLimitRule() {
    if (m_nTextLimit != 0 && m_store.Length() > m_nTextLimit) {
        EmptyPane();
    }
}

void CTermView::EmptyPane() {
    if (m_accessibleLength > 0 && QAccessible::isActive()) {
        QAccessibleTextRemoveEvent removed(this, 0, m_store.Mid(0, m_accessibleLength));
        QAccessible::updateAccessibility(&removed);
    }
    m_accessibleLength = 0;
    m_store.Clear();
    m_wrap.Clear();
    m_decoder.ForgetSequence();
    m_anchor = 0;
    m_caret = 0;
    if (m_pFindBar) {
        m_pFindBar->OnPaneEmptied();
    }
    m_bLayoutDirty = true;
    ScheduleFrame();
}

void CTermView::AppendText(std::string_view bytes) {
    ApplyLimitRule();
    if (bytes.empty()) {
        return;
    }
    const qsizetype oldLength = m_store.Length();
    char16_t units[TermTextDecoder::OutputCapacity(kDecodeSlice)];
    while (!bytes.empty()) {
        const std::size_t printable = m_decoder.TakePrintablePrefix(bytes);
        m_store.AppendPrintable(bytes.data(), static_cast<qsizetype>(printable));
        bytes.remove_prefix(printable);
        // A line break, a control character or UTF-8: the decoder's, up to the next printable
        // character - unless printable runs are short (binary data in ASCII), where the decoder
        // takes a whole slice rather than handing back every few bytes.
        std::size_t special = std::min(bytes.size(), kDecodeSlice);
        if (printable >= kShortPrintableRun) {
            special = std::find_if(bytes.begin(), bytes.begin() + special, IsPrintableAscii) -
                      bytes.begin();
            special = std::max<std::size_t>(special, std::min<std::size_t>(bytes.size(), 1));
        }
        const std::size_t count = m_decoder.Decode(bytes.substr(0, special), units);
        m_store.Append(units, static_cast<qsizetype>(count));
        bytes.remove_prefix(special);
    }
    if (m_bWrapLines) {
        m_wrap.Extend();
    }
    // An insertion point at the end stays at the end, as after replacing the selection there.
    if (m_anchor == oldLength && m_caret == oldLength) {
        m_anchor = m_caret = m_store.Length();
    }
    m_bLayoutDirty = true;
    ScheduleFrame();
}

void CTermView::SetSelectionToEnd() {
    if (!m_bFollowEnd) {
        return;  // the user's match stays selected
    }
    const qsizetype end = m_store.Length();
    if (m_anchor != end || m_caret != end) {
        SetSelection(end, end, m_anchor != m_caret);
    }
}

void CTermView::ScrollToBottom() {
    if (!m_bFollowEnd) {
        return;
    }
    m_bScrollToBottomPending = true;
    ScheduleFrame();
}

void CTermView::RepaintNow() {
    ScheduleFrame();
}

// --- wrapping ----------------------------------------------------------------------------------

void CTermView::SetWrapLines(bool wrap) {
    if (wrap == m_bWrapLines) {
        return;
    }
    // The text at the top of the view stays there (or the bottom, when the view showed it).
    QScrollBar* vbar = verticalScrollBar();
    const bool atBottom = vbar->value() >= vbar->maximum();
    const qsizetype top = RowAt(vbar->value()).start;
    m_bWrapLines = wrap;
    if (wrap) {
        m_wrap.Layout(WrapWidth());
    } else {
        m_wrap.Release();
    }
    // Wrapped rows never reach past the right edge.
    setHorizontalScrollBarPolicy(m_bHScroll && !wrap ? Qt::ScrollBarAsNeeded
                                                     : Qt::ScrollBarAlwaysOff);
    m_bLayoutDirty = true;
    UpdateScrollBars();
    if (atBottom) {
        vbar->setValue(vbar->maximum());
        FollowEnd();
    } else {
        vbar->setValue(ClampToInt(static_cast<double>(RowOfPosition(top))));
    }
    viewport()->update();
}

double CTermView::WrapWidth() const {
    // As wide as the view is with its vertical scroll bar shown, whether it is shown yet or not:
    // the bar coming or going must not lay every row out again.
    int width = viewport()->width();
    const QScrollBar* vbar = verticalScrollBar();
    if (verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && !vbar->isVisibleTo(this)) {
        width -= vbar->sizeHint().width();
    }
    // A pane squeezed to nothing still gets rows of a few characters, not one row per character.
    return std::max<double>(width - kMarginLeft - kMarginRight,
                            m_metrics.AverageCharWidth() * kMinWrapChars);
}

void CTermView::Relayout() {
    if (!m_bWrapLines) {
        return;
    }
    QScrollBar* vbar = verticalScrollBar();
    const bool atBottom = vbar->value() >= vbar->maximum();
    const qsizetype top = RowAt(vbar->value()).start;
    m_wrap.Layout(WrapWidth());
    m_bLayoutDirty = true;
    UpdateScrollBars();
    vbar->setValue(atBottom ? vbar->maximum()
                            : ClampToInt(static_cast<double>(RowOfPosition(top))));
    viewport()->update();
}

qsizetype CTermView::RowCount() const {
    return m_bWrapLines ? m_wrap.RowCount() : m_store.LineCount();
}

TermTextWrap::Row CTermView::RowAt(qsizetype row) const {
    if (m_bWrapLines) {
        return m_wrap.RowAt(row);
    }
    const qsizetype line = std::clamp<qsizetype>(row, 0, m_store.LineCount() - 1);
    return {line, m_store.LineStart(line), m_store.LineEnd(line), 0};
}

qsizetype CTermView::RowOfPosition(qsizetype position) const {
    return m_bWrapLines ? m_wrap.RowOfPosition(position) : m_store.LineOfPosition(position);
}

// --- frames ------------------------------------------------------------------------------------

void CTermView::ScheduleFrame() {
    m_lastChangeMs = m_frameClock.elapsed();
    if (m_bFramePending) {
        return;
    }
    m_bFramePending = true;
    // The screen is never more than one frame behind; FramePacing says when within that frame.
    m_frameTimer.start(FrameDelayMs(), Qt::PreciseTimer, this);
}

int CTermView::FrameDelayMs() const {
    const qint64 now = m_frameClock.elapsed();
    return FramePacing::DelayMs(now - m_lastFrameMs, now - m_lastChangeMs);
}

void CTermView::OnFrameTimer() {
    // Armed for when the text would have stood still long enough; changes since then move that
    // on (re-arming on every change would cost more than the change).
    const int delay = FrameDelayMs();
    if (delay > 0) {
        m_frameTimer.start(delay, Qt::PreciseTimer, this);
        return;
    }
    RunFrame();
}

void CTermView::FlushPendingFrame() {
    if (m_bFramePending) {
        RunFrame();
    }
}

void CTermView::RunFrame() {
    m_frameTimer.stop();
    m_bFramePending = false;
    m_lastFrameMs = m_frameClock.elapsed();
    UpdateScrollBars();
    if (m_bScrollToBottomPending) {
        ApplyScrollToBottom();
    }
    NotifyTextInserted();
    if (m_pFindBar) {
        m_pFindBar->OnPaneChanged();
    }
    if (viewport()->isVisible()) {
        viewport()->repaint();
    }
}

void CTermView::UpdateScrollBars() {
    if (!m_bLayoutDirty) {
        return;
    }
    m_bLayoutDirty = false;
    const int lineHeight = m_metrics.LineHeight();
    const int fullLines = std::max(1, (viewport()->height() - kMarginTop) / lineHeight);
    const qsizetype maxTop = std::max<qsizetype>(0, RowCount() - fullLines);
    QScrollBar* vbar = verticalScrollBar();
    vbar->setRange(0, ClampToInt(static_cast<double>(maxTop)));
    vbar->setPageStep(fullLines);
    vbar->setSingleStep(1);

    const double contentWidth =
        m_bWrapLines ? 0 : m_store.MaxLineWidth() + kMarginLeft + kMarginRight;
    QScrollBar* hbar = horizontalScrollBar();
    hbar->setRange(0, ClampToInt(contentWidth - viewport()->width()));
    hbar->setPageStep(std::max(1, viewport()->width()));
    hbar->setSingleStep(std::max(1, ClampToInt(m_metrics.AverageCharWidth() * 2)));
}

void CTermView::ApplyScrollToBottom() {
    m_bScrollToBottomPending = false;
    UpdateScrollBars();
    QScrollBar* vbar = verticalScrollBar();
    vbar->setValue(vbar->maximum());
    FollowEnd();
}

bool CTermView::IsEndInView(int viewportWidth) const {
    if (m_bWrapLines) {
        return true;
    }
    const double endX = m_store.LastLineWidth() + kMarginLeft;
    const int left = horizontalScrollBar()->value();
    return endX >= left && endX <= left + viewportWidth - kMarginRight;
}

void CTermView::FollowEnd() {
    // Keep the newest text in view on its line, as the caret of an edit control would be; the
    // view jumps by two thirds of its width so that it does not crawl with every character.
    const int width = viewport()->width();
    if (IsEndInView(width)) {
        return;
    }
    const double endX = m_store.LastLineWidth() + kMarginLeft;
    const double target = endX + kMarginRight <= width ? 0 : endX - width * 2.0 / 3.0;
    horizontalScrollBar()->setValue(ClampToInt(target));
}

// --- commands ----------------------------------------------------------------------------------

void CTermView::OnCopy() {
    const QString text = SelectedText();
    if (!text.isEmpty()) {
        QGuiApplication::clipboard()->setText(text);
    }
}

void CTermView::OnSelectAll() {
    SetSelection(0, m_store.Length(), true);
}

void CTermView::OnClear() {
    OnSelectAll();
    ApplyLimitRule();
    EmptyPane();
}

void CTermView::OnWrapLines() {
    SetWrapLines(!m_bWrapLines);
    emit WrapLinesChanged(m_bWrapLines);
}

void CTermView::OnTimeStamps() {
    m_bTimeStamps = !m_bTimeStamps;
    emit TimeStampsChanged(m_bTimeStamps);
}

void CTermView::OnFind() {
    if (!m_pFindBar) {
        m_pFindBar = new CTermFindBar(*this);
        m_pFindBar->SetHexPane(m_bHexNotation);
    }
    m_pFindBar->Open();
}

void CTermView::SetHexNotation(bool hex) {
    m_bHexNotation = hex;
    if (m_pFindBar) {
        m_pFindBar->SetHexPane(hex);
    }
}

void CTermView::ShowFindMatch(qsizetype start, qsizetype end) {
    m_bFollowEnd = false;
    SetSelection(start, end, true);
    // The end first, then the start: a match wider than the view shows its beginning.
    EnsureVisible(end);
    EnsureVisible(start);
    viewport()->update();
}

void CTermView::LayoutFindBar() {
    const bool shown = m_pFindBar && !m_pFindBar->isHidden();
    const int height = shown ? m_pFindBar->sizeHint().height() : 0;
    if (viewportMargins().top() != height) {
        setViewportMargins(0, height, 0, 0);
    }
    if (shown) {
        const int frame = frameWidth();
        m_pFindBar->setGeometry(frame, frame, width() - 2 * frame, height);
    }
}

void CTermView::OnUserScrolled() {
    if (m_bFollowEnd) {
        return;
    }
    QScrollBar* vbar = verticalScrollBar();
    if (vbar->value() >= vbar->maximum() && IsEndInView(viewport()->width())) {
        m_bFollowEnd = true;
    }
}

bool CTermView::IsAtLineStart() const {
    const qsizetype last = m_store.LineCount() - 1;
    return last < 0 || m_store.LineStart(last) == m_store.LineEnd(last);
}

void CTermView::OnSaveAs() {
    // The folder of the last save, for this run of the program.
    static QString s_folder = QDir::homePath();
    QFileDialog dialog(window(), tr("Save As"), s_folder);
    dialog.setObjectName(QStringLiteral("savePaneDialog"));
    // Qt's own dialog: the same on every desktop, and tests can drive it.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({tr("Text files (*.txt)"), tr("All files (*)")});
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    const QString path = dialog.selectedFiles().first();
    s_folder = QFileInfo(path).absolutePath();
    QString error;
    if (!SaveText(path, &error)) {
        platform::MessageBox(this, tr("The pane could not be saved to %1:\n%2").arg(path, error),
                             tr("Save As"), platform::MB_ICONERROR);
    }
}

bool CTermView::SaveText(const QString& path, QString* error) const {
    // Written beside the target and renamed over it: a failure leaves an existing file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    const QByteArray text = Text().toUtf8();
    if (file.write(text) != text.size() || !file.commit()) {
        *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

void CTermView::OnCommand(unsigned command) {
    switch (command) {
        case ID_INRICH_COPY:
            OnCopy();
            break;
        case ID_INRICH_SELECT_ALL:
            OnSelectAll();
            break;
        case ID_INRICH_CLEAR:
            OnClear();
            break;
        case ID_INRICH_WRAP_LINES:
            OnWrapLines();
            break;
        case ID_INRICH_TIME_STAMPS:
            OnTimeStamps();
            break;
        case ID_INRICH_SAVE_AS:
            OnSaveAs();
            break;
        case ID_INRICH_FIND:
            OnFind();
            break;
        default:
            break;
    }
}

QMenu* CTermView::CreateContextMenu() {
    auto* menu = new QMenu(this);
    menu->setProperty("menuId", IDR_MENU_INRICH);
    const platform::MenuTemplate* resource = res::FindMenu(IDR_MENU_INRICH);
    if (resource && !resource->popups.empty()) {
        // The first pop-up of the menu resource.
        const platform::PopupTemplate& popup = resource->popups.front();
        menu->setObjectName(QString::fromUtf8(popup.text));
        for (const platform::MenuItemTemplate& item : popup.items) {
            if (item.command == 0) {
                menu->addSeparator();
                continue;
            }
            AddCommand(menu, item.command, platform::MenuText(item.text));
        }
    }
    // Our own addition after the menu resource's items.
    menu->addSeparator();
    QAction* wrap = AddCommand(menu, ID_INRICH_WRAP_LINES, tr("Wrap lines"));
    wrap->setCheckable(true);
    wrap->setChecked(m_bWrapLines);
    QAction* stamps = AddCommand(menu, ID_INRICH_TIME_STAMPS, tr("Time stamps"));
    stamps->setCheckable(true);
    stamps->setChecked(m_bTimeStamps);
    menu->addSeparator();
    AddCommand(menu, ID_INRICH_SAVE_AS, tr("Save As..."));
    menu->addSeparator();
    QAction* find = AddCommand(menu, ID_INRICH_FIND, tr("Find..."));
    // Shown beside the item; the pane's own key handling answers it.
    find->setShortcut(QKeySequence::Find);
    find->setShortcutContext(Qt::WidgetShortcut);
    return menu;
}

QAction* CTermView::AddCommand(QMenu* menu, unsigned command, const QString& text) {
    QAction* action = menu->addAction(text);
    action->setData(command);
    // The pane handles its own commands: with two panes of the same id in one window, the
    // command must reach the pane whose menu it came from.
    connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
    return action;
}

void CTermView::ShowContextMenu(const QPoint& globalPos) {
    QMenu* menu = CreateContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
    emit ContextMenuShown(menu);
}

// --- selection ---------------------------------------------------------------------------------

QString CTermView::SelectedText() const {
    qsizetype start = 0;
    qsizetype end = 0;
    GetSel(start, end);
    return m_store.Mid(start, end);
}

void CTermView::GetSel(qsizetype& start, qsizetype& end) const {
    start = std::min(m_anchor, m_caret);
    end = std::max(m_anchor, m_caret);
}

void CTermView::SetSel(qsizetype anchor, qsizetype caret) {
    SetSelection(anchor, caret, true);
}

void CTermView::SetSelection(qsizetype anchor, qsizetype caret, bool notify) {
    const qsizetype length = m_store.Length();
    anchor = std::clamp<qsizetype>(anchor, 0, length);
    caret = std::clamp<qsizetype>(caret, 0, length);
    if (anchor == m_anchor && caret == m_caret) {
        return;
    }
    const bool visibleChange = m_anchor != m_caret || anchor != caret;
    m_anchor = anchor;
    m_caret = caret;
    if (visibleChange) {
        viewport()->update();
    }
    if (notify) {
        NotifySelection();
    }
}

void CTermView::NotifySelection() {
    if (!QAccessible::isActive()) {
        return;
    }
    qsizetype start = 0;
    qsizetype end = 0;
    GetSel(start, end);
    QAccessibleTextSelectionEvent selection(this, static_cast<int>(start), static_cast<int>(end));
    selection.setCursorPosition(static_cast<int>(m_caret));
    QAccessible::updateAccessibility(&selection);
}

void CTermView::NotifyTextInserted() {
    // Announced once per frame, not per append: a screen reader gets the new text in pieces
    // it can speak, and a stream of bytes does not turn into a stream of events.
    const qsizetype length = m_store.Length();
    if (m_accessibleLength >= length) {
        m_accessibleLength = length;
        return;
    }
    if (QAccessible::isActive()) {
        QAccessibleTextInsertEvent inserted(this, static_cast<int>(m_accessibleLength),
                                            m_store.Mid(m_accessibleLength, length));
        QAccessible::updateAccessibility(&inserted);
    }
    m_accessibleLength = length;
}

void CTermView::WordBounds(qsizetype position, qsizetype* start, qsizetype* end) const {
    const qsizetype line = m_store.LineOfPosition(position);
    const qsizetype lineStart = m_store.LineStart(line);
    const qsizetype lineEnd = m_store.LineEnd(line);
    *start = *end = position;
    if (position >= lineEnd) {
        return;
    }
    if (!IsWordUnit(m_store.At(position))) {
        // Blanks, punctuation and symbols are selected one at a time.
        *end = position + 1;
        if (QChar::isHighSurrogate(m_store.At(position)) && *end < lineEnd) {
            ++*end;
        }
        return;
    }
    while (*start > lineStart && IsWordUnit(m_store.At(*start - 1))) {
        --*start;
    }
    while (*end < lineEnd && IsWordUnit(m_store.At(*end))) {
        ++*end;
    }
}

// --- geometry ----------------------------------------------------------------------------------

qsizetype CTermView::RowAtY(int y) const {
    const int lineHeight = m_metrics.LineHeight();
    const int offset = y - kMarginTop;
    const qsizetype rows =
        offset >= 0 ? offset / lineHeight : -((-offset + lineHeight - 1) / lineHeight);
    return std::clamp<qsizetype>(verticalScrollBar()->value() + rows, 0, RowCount() - 1);
}

qsizetype CTermView::PositionAt(const QPoint& point) const {
    const TermTextWrap::Row row = RowAt(RowAtY(point.y()));
    const double x = point.x() - kMarginLeft + horizontalScrollBar()->value() + row.x;
    return std::clamp(m_store.PositionAtX(row.line, x, true, nullptr), row.start, row.end);
}

qsizetype CTermView::CharacterAt(const QPoint& point) const {
    const TermTextWrap::Row row = RowAt(RowAtY(point.y()));
    const double x = point.x() - kMarginLeft + horizontalScrollBar()->value() + row.x;
    const qsizetype position =
        std::clamp(m_store.PositionAtX(row.line, x, false, nullptr), row.start, row.end);
    // Right of a wrapped row lies its last character, not the first of the next row.
    if (position == row.end && row.end > row.start && row.end < m_store.LineEnd(row.line)) {
        return row.end - 1;
    }
    return position;
}

QRect CTermView::CharacterRect(qsizetype position) const {
    position = std::clamp<qsizetype>(position, 0, m_store.Length());
    const qsizetype rowIndex = RowOfPosition(position);
    const TermTextWrap::Row row = RowAt(rowIndex);
    const qsizetype line = row.line;
    const double x = m_store.XOfPosition(line, position) - row.x;
    double width = 0;
    if (position < row.end) {
        width = m_store.UnitAdvance(position);
        if (QChar::isHighSurrogate(m_store.At(position)) && position + 1 < m_store.Length()) {
            width = m_store.UnitAdvance(position + 1);
        }
    }
    const double left = x + kMarginLeft - horizontalScrollBar()->value();
    const qsizetype rowInView = rowIndex - verticalScrollBar()->value();
    const int top = static_cast<int>(rowInView * m_metrics.LineHeight()) + kMarginTop;
    return QRect(static_cast<int>(std::floor(left)), top, std::max(1, ClampToInt(width)),
                 m_metrics.LineHeight());
}

void CTermView::EnsureVisible(qsizetype position) {
    UpdateScrollBars();
    position = std::clamp<qsizetype>(position, 0, m_store.Length());
    const qsizetype rowIndex = RowOfPosition(position);
    QScrollBar* vbar = verticalScrollBar();
    const int top = vbar->value();
    const int rows = vbar->pageStep();
    if (rowIndex < top) {
        vbar->setValue(ClampToInt(static_cast<double>(rowIndex)));
    } else if (rowIndex >= top + rows) {
        vbar->setValue(ClampToInt(static_cast<double>(rowIndex - rows + 1)));
    }
    const TermTextWrap::Row row = RowAt(rowIndex);
    QScrollBar* hbar = horizontalScrollBar();
    const double x = m_store.XOfPosition(row.line, position) - row.x + kMarginLeft;
    const int width = viewport()->width();
    if (x < hbar->value() || x > hbar->value() + width - kMarginRight) {
        hbar->setValue(ClampToInt(x - width / 2.0));
    }
}

// --- events ------------------------------------------------------------------------------------

bool CTermView::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        // The pane's own keys win over window shortcuts while it has the focus.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll) ||
            key->matches(QKeySequence::Find) || key->key() == Qt::Key_F3 ||
            (key->key() == Qt::Key_Escape && m_pFindBar && !m_pFindBar->isHidden())) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void CTermView::resizeEvent(QResizeEvent* event) {
    // A view that shows the bottom and the end of the text goes on showing them: scroll bars
    // come and go after the ranges change, and the viewport shrinks under the newest text.
    QScrollBar* vbar = verticalScrollBar();
    const bool atBottom = vbar->value() >= vbar->maximum();
    const bool endInView = IsEndInView(event->oldSize().width());
    QAbstractScrollArea::resizeEvent(event);
    if (m_bWrapLines && WrapWidth() != m_wrap.Width()) {
        Relayout();
    }
    m_bLayoutDirty = true;
    UpdateScrollBars();
    if (atBottom) {
        vbar->setValue(vbar->maximum());
    }
    if (endInView) {
        FollowEnd();
    }
    LayoutFindBar();
}

void CTermView::scrollContentsBy(int, int) {
    viewport()->update();
}

void CTermView::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_frameTimer.timerId()) {
        OnFrameTimer();
        return;
    }
    if (event->timerId() == m_autoScrollTimer.timerId()) {
        // Dragging past an edge keeps scrolling and extending the selection that way.
        const QRect area = viewport()->rect();
        if (m_lastDragPoint.y() < area.top()) {
            verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        } else if (m_lastDragPoint.y() > area.bottom()) {
            verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        }
        if (m_lastDragPoint.x() < area.left()) {
            horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        } else if (m_lastDragPoint.x() > area.right()) {
            horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        }
        DragTo(m_lastDragPoint);
        return;
    }
    QAbstractScrollArea::timerEvent(event);
}

void CTermView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        // The menu opens on the press, at the cursor, also on an empty pane; the press itself
        // goes on to the pane (it changes nothing there).
        ShowContextMenu(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const qsizetype position = PositionAt(event->position().toPoint());
    if (event->modifiers() & Qt::ShiftModifier) {
        SetSelection(m_anchor, position, true);
    } else {
        SetSelection(position, position, true);
    }
    m_dragMode = DragMode::Characters;
    m_lastDragPoint = event->position().toPoint();
    event->accept();
}

void CTermView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    WordBounds(CharacterAt(event->position().toPoint()), &m_wordAnchorStart, &m_wordAnchorEnd);
    SetSelection(m_wordAnchorStart, m_wordAnchorEnd, true);
    m_dragMode = DragMode::Words;
    m_lastDragPoint = event->position().toPoint();
    event->accept();
}

void CTermView::DragTo(const QPoint& point) {
    if (m_dragMode == DragMode::Characters) {
        SetSelection(m_anchor, PositionAt(point), true);
        return;
    }
    // After a double-click the selection grows by whole words and always keeps the first word.
    qsizetype start = 0;
    qsizetype end = 0;
    WordBounds(CharacterAt(point), &start, &end);
    if (start < m_wordAnchorStart) {
        SetSelection(m_wordAnchorEnd, start, true);
    } else {
        SetSelection(m_wordAnchorStart, std::max(end, m_wordAnchorEnd), true);
    }
}

void CTermView::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragMode == DragMode::None || !(event->buttons() & Qt::LeftButton)) {
        QAbstractScrollArea::mouseMoveEvent(event);
        return;
    }
    m_lastDragPoint = event->position().toPoint();
    DragTo(m_lastDragPoint);
    if (viewport()->rect().contains(m_lastDragPoint)) {
        m_autoScrollTimer.stop();
    } else if (!m_autoScrollTimer.isActive()) {
        m_autoScrollTimer.start(kAutoScrollMs, this);
    }
    event->accept();
}

void CTermView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_dragMode != DragMode::None) {
        m_dragMode = DragMode::None;
        m_autoScrollTimer.stop();
        CopyToSelectionClipboard();
        event->accept();
        return;
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void CTermView::CopyToSelectionClipboard() {
    // Linux desktops paste the last selected text with the middle button.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection() && m_anchor != m_caret) {
        clipboard->setText(SelectedText(), QClipboard::Selection);
    }
}

void CTermView::contextMenuEvent(QContextMenuEvent* event) {
    // A mouse press has opened the menu already; the keyboard's menu key opens it here.
    if (event->reason() != QContextMenuEvent::Mouse) {
        ShowContextMenu(event->globalPos());
    }
    event->accept();
}

void CTermView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy) ||
        (event->key() == Qt::Key_Insert && event->modifiers() == Qt::ControlModifier)) {
        OnCopy();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        OnSelectAll();
        return;
    }
    if (event->matches(QKeySequence::Find)) {
        OnFind();
        return;
    }
    if (event->key() == Qt::Key_F3) {
        // Next / previous of what the open bar holds; without one the bar opens to be typed in.
        if (!m_pFindBar || m_pFindBar->isHidden() || !m_pFindBar->Finder().IsActive()) {
            OnFind();
        } else if (event->modifiers() & Qt::ShiftModifier) {
            m_pFindBar->FindPrevious();
        } else {
            m_pFindBar->FindNext();
        }
        return;
    }
    if (event->key() == Qt::Key_Escape && m_pFindBar && !m_pFindBar->isHidden()) {
        m_pFindBar->Close();
        return;
    }
    QScrollBar* vbar = verticalScrollBar();
    QScrollBar* hbar = horizontalScrollBar();
    const bool control = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
        case Qt::Key_Up:
            vbar->triggerAction(QAbstractSlider::SliderSingleStepSub);
            break;
        case Qt::Key_Down:
            vbar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            break;
        case Qt::Key_PageUp:
            vbar->triggerAction(QAbstractSlider::SliderPageStepSub);
            break;
        case Qt::Key_PageDown:
            vbar->triggerAction(QAbstractSlider::SliderPageStepAdd);
            break;
        case Qt::Key_Left:
            hbar->triggerAction(QAbstractSlider::SliderSingleStepSub);
            break;
        case Qt::Key_Right:
            hbar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            break;
        case Qt::Key_Home:
            if (control) {
                // The caret goes to the start (Shift extends to it), and the view follows.
                SetSelection(shift ? m_anchor : 0, 0, true);
                vbar->triggerAction(QAbstractSlider::SliderToMinimum);
            }
            hbar->triggerAction(QAbstractSlider::SliderToMinimum);
            break;
        case Qt::Key_End:
            if (control) {
                const qsizetype end = m_store.Length();
                m_bFollowEnd = true;
                SetSelection(shift ? m_anchor : end, end, true);
                m_bLayoutDirty = true;
                ApplyScrollToBottom();
            } else {
                hbar->triggerAction(QAbstractSlider::SliderToMaximum);
            }
            break;
        default:
            QAbstractScrollArea::keyPressEvent(event);
            return;
    }
    event->accept();
}

void CTermView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();  // the selection changes to its active colours
}

void CTermView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void CTermView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange && font() != m_font) {
        // A font given by a style sheet or the parent rather than by SetPaneFont.
        m_font = font();
        m_metrics.SetFont(m_font);
        m_store.RecomputeWidths();
        m_bLayoutDirty = true;
        UpdateScrollBars();
        Relayout();
        viewport()->update();
    }
}

// --- painting ----------------------------------------------------------------------------------

void CTermView::paintEvent(QPaintEvent* event) {
    ++m_paintCount;
    QPainter painter(viewport());
    const QRect area = event->rect();
    painter.fillRect(area, m_background);

    const int lineHeight = m_metrics.LineHeight();
    const qsizetype top = verticalScrollBar()->value();
    const double scrollX = horizontalScrollBar()->value();
    // Visible range of a line, in pixels from the line's start.
    const double left = scrollX - kMarginLeft + area.left();
    const double right = scrollX - kMarginLeft + area.right() + 1;
    const qsizetype first = top + std::max(0, area.top() - kMarginTop) / lineHeight;
    const qsizetype last = std::min<qsizetype>(
        RowCount() - 1, top + std::max(0, area.bottom() - kMarginTop) / lineHeight);

    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    const QColor textColor = palette().color(QPalette::Active, QPalette::Text);
    const QColor highlight = palette().color(group, QPalette::Highlight);
    const QColor highlightedText = palette().color(group, QPalette::HighlightedText);
    qsizetype selStart = 0;
    qsizetype selEnd = 0;
    GetSel(selStart, selEnd);

    painter.setFont(m_metrics.Font());
    for (qsizetype rowIndex = first; rowIndex <= last; ++rowIndex) {
        const TermTextWrap::Row row = RowAt(rowIndex);
        const int y = static_cast<int>((rowIndex - top) * lineHeight) + kMarginTop;
        if (m_pFindBar && !m_pFindBar->isHidden()) {
            DrawFindMatches(painter, row, y, left, right);
        }
        DrawRowText(painter, row, y, left, right, textColor);
        if (selStart == selEnd) {
            continue;
        }
        // The selected part of this row, its line's break included when the row ends the line
        // and the selection goes on past.
        const qsizetype lineEnd = m_store.LineEnd(row.line);
        const bool breakSelected = row.end == lineEnd && row.line + 1 < m_store.LineCount() &&
                                   selStart <= lineEnd && selEnd > lineEnd;
        const qsizetype from = std::max(selStart, row.start);
        const qsizetype to = std::min(selEnd, row.end);
        if (from > to || (from == to && !breakSelected)) {
            continue;
        }
        const auto rowX = [&](qsizetype position) {
            return position == row.start ? 0.0 : m_store.XOfPosition(row.line, position) - row.x;
        };
        double x1 = rowX(from);
        double x2 = rowX(to);
        if (breakSelected) {
            x2 += m_metrics.AverageCharWidth();
        }
        x1 = std::max(x1, left);
        x2 = std::min(x2, right);
        if (x2 <= x1) {
            continue;
        }
        const QRectF band(x1 + kMarginLeft - scrollX, y, x2 - x1, lineHeight);
        painter.save();
        painter.setClipRect(band);
        painter.fillRect(band, highlight);
        DrawRowText(painter, row, y, x1, x2, highlightedText);
        painter.restore();
    }
}

void CTermView::DrawFindMatches(QPainter& painter, const TermTextWrap::Row& row, int y, double left,
                                double right) const {
    const TermTextFinder& finder = m_pFindBar->Finder();
    if (!finder.IsActive() || row.end <= row.start) {
        return;
    }
    // Only the characters in view: a row may be a line of millions.
    const qsizetype from =
        left > 0 ? std::max(row.start, m_store.PositionAtX(row.line, left + row.x, false, nullptr))
                 : row.start;
    const qsizetype to =
        std::min(row.end, m_store.PositionAtX(row.line, right + row.x, false, nullptr) + 1);
    const auto rowX = [&](qsizetype position) {
        return position == row.start ? 0.0 : m_store.XOfPosition(row.line, position) - row.x;
    };
    const double scrollX = horizontalScrollBar()->value();
    finder.ForEachMatch(from, to, [&](const TermTextFinder::Match& match) {
        const qsizetype a = std::max(match.start, row.start);
        const qsizetype b = std::min(match.end, row.end);
        if (a >= b) {
            return;
        }
        const double x1 = std::max(rowX(a), left);
        const double x2 = std::min(rowX(b), right);
        if (x2 > x1) {
            painter.fillRect(QRectF(x1 + kMarginLeft - scrollX, y, x2 - x1, m_metrics.LineHeight()),
                             kFindMatchColor);
        }
    });
}

void CTermView::DrawRowText(QPainter& painter, const TermTextWrap::Row& row, int y, double left,
                            double right, const QColor& color) const {
    // Offsets within the line from here on.
    left += row.x;
    right += row.x;
    double x = row.x;
    qsizetype position = row.start;
    if (left > row.x) {
        position = std::max(row.start, m_store.PositionAtX(row.line, left, false, &x));
        if (position == row.start) {
            x = row.x;
        }
    }
    if (position >= row.end) {
        return;
    }
    const double originX = kMarginLeft - horizontalScrollBar()->value() - row.x;
    const int baseline = y + m_metrics.Ascent();
    painter.setPen(color);
    QString run;
    double runX = x;
    const auto flush = [&] {
        if (!run.isEmpty()) {
            painter.drawText(QPointF(originX + runX, baseline), run);
            run.clear();
        }
    };
    for (; position < row.end && x < right; ++position) {
        const char16_t c = m_store.At(position);
        const double advance = m_store.UnitAdvance(position);
        if (TermTextMetrics::IsSymbol(c)) {
            flush();
            DrawSymbol(painter, c, originX + x, y, advance, color);
            runX = x + advance;
        } else {
            if (run.isEmpty()) {
                runX = x;
            }
            run.append(QChar(c));
        }
        x += advance;
    }
    // Do not cut a surrogate pair at the right edge.
    if (!run.isEmpty() && run.back().isHighSurrogate() && position < row.end) {
        run.append(QChar(m_store.At(position)));
    }
    flush();
}

void CTermView::DrawSymbol(QPainter& painter, char16_t symbol, double x, int y, double advance,
                           const QColor& color) const {
    const double height = m_metrics.SymbolHeight() + 2;
    const QRectF frame(x + 1.5, y + (m_metrics.LineHeight() - height) / 2.0, advance - 3, height);
    painter.save();
    QColor frameColor = color;
    frameColor.setAlpha(150);
    painter.setPen(QPen(frameColor, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(frame, 2, 2);
    painter.setFont(m_metrics.SymbolFont());
    painter.setPen(color);
    painter.drawText(frame, Qt::AlignCenter, TermTextMetrics::SymbolName(symbol));
    painter.restore();
}
