/*
 * Runs a report-style table whose cells and column headers may carry check boxes. Clicks, the
 * space bar and readers' actions change a box through SetCheckbox, which stores the state in the
 * item, brings the column's header box up to date and then tells readers. A header box is one of
 * two header images, worked out again from the column when a box or the set of rows changes.
 * Inserting a row or column gives each new cell an item, and the cell methods rely on that when
 * they use item() without a null test.
 */
#include "CXListCtrl.h"

#include <QAccessible>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

#include "CXListCheckDelegate.h"
#include "CXListCtrlAccessible.h"
#include "CXListHeader.h"

namespace {

// Cells are shown, selected and read, never edited in place.
constexpr Qt::ItemFlags kCellFlags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;

QTableWidgetItem* NewCell(Qt::Alignment format) {
    auto* cell = new QTableWidgetItem;
    // Without ItemIsUserCheckable in the flags Qt's delegate does not toggle a box by itself, so a
    // click is not counted once there and once more in ToggleCheckbox.
    cell->setFlags(kCellFlags);
    cell->setTextAlignment(format | Qt::AlignVCenter);
    return cell;
}

}  // namespace

CXListCtrl::CXListCtrl(QWidget* parent) : QTableWidget(parent), m_header(new CXListHeader(this)) {
    CXListCtrlAccessible::InstallFactory();
    setHorizontalHeader(m_header);
    m_header->setStretchLastSection(false);
    m_header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(m_header, &QHeaderView::sectionClicked, this, &CXListCtrl::ClickHeader);
    // A report list has no row headers, and its rows are as tall as one line of text.
    verticalHeader()->hide();
    // Fixed keeps the row height from being changed by the user; the default size below then holds
    // for rows added later.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    setItemDelegate(new CXListCheckDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setShowGrid(false);
    setWordWrap(false);
    // Tab leaves the list for the next control, as in any dialog.
    setTabKeyNavigation(false);
}

// Replaces the whole set, so a style left out is turned off: 0x24 means check boxes and full-row
// selection without grid lines. The check-box bit is read only in SetCheckbox; clearing it leaves
// existing boxes shown but no longer changeable.
void CXListCtrl::SetExtendedStyle(unsigned styles) {
    m_extendedStyle = styles;
    setShowGrid(styles & LVS_EX_GRIDLINES);
    setSelectionBehavior((styles & LVS_EX_FULLROWSELECT) ? QAbstractItemView::SelectRows
                                                         : QAbstractItemView::SelectItems);
}

// --- columns and header --------------------------------------------------------------------

int CXListCtrl::InsertColumn(int column, const QString& caption, Qt::Alignment format, int width) {
    // In a list of 3 columns, 9 becomes 3 and the column is appended.
    column = std::clamp(column, 0, columnCount());
    insertColumn(column);
    setHorizontalHeaderItem(column, new QTableWidgetItem(caption));
    // Rows that are already there need their items before SetColumnFormat, which uses each one
    // without a null test. The caption has to exist by then too, or the format would be refused.
    for (int row = 0; row < rowCount(); ++row) {
        setItem(row, column, NewCell(format));
    }
    SetColumnFormat(column, format);
    setColumnWidth(column, width);
    return column;
}

bool CXListCtrl::SetColumnFormat(int column, Qt::Alignment format) {
    QTableWidgetItem* caption = horizontalHeaderItem(column);
    if (!caption) {
        return false;
    }
    // Only the horizontal part of the format is taken; captions and cells stay centred vertically.
    const Qt::Alignment alignment = (format & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    caption->setTextAlignment(alignment);
    for (int row = 0; row < rowCount(); ++row) {
        item(row, column)->setTextAlignment(alignment);
    }
    return true;
}

Qt::Alignment CXListCtrl::GetColumnFormat(int column) const {
    const QTableWidgetItem* caption = horizontalHeaderItem(column);
    return caption ? static_cast<Qt::Alignment>(caption->textAlignment()) & Qt::AlignHorizontal_Mask
                   : Qt::Alignment();
}

void CXListCtrl::SetHeaderImageList(const CImageList& images) {
    m_header->SetImageList(images);
}

bool CXListCtrl::SetHeaderImage(int column, int image) {
    if (column < 0 || column >= columnCount()) {
        return false;
    }
    m_header->SetSectionImage(column, image);
    return true;
}

int CXListCtrl::GetHeaderImage(int column) const {
    return m_header->GetSectionImage(column);
}

int CXListCtrl::GetHeaderCheckbox(int column) const {
    // The image doubles as the box's state: 1 reads as empty (0), 2 as ticked (1), and other
    // images, or none, as no box (-1).
    switch (GetHeaderImage(column)) {
        case kHeaderBoxEmpty:
            return 0;
        case kHeaderBoxTicked:
            return 1;
        default:
            return -1;
    }
}

// --- rows and cells ------------------------------------------------------------------------

bool CXListCtrl::IsCell(int row, int column) const {
    return row >= 0 && row < rowCount() && column >= 0 && column < columnCount();
}

int CXListCtrl::InsertItem(int row, const QString& text) {
    if (columnCount() == 0) {
        return -1;
    }
    row = std::clamp(row, 0, rowCount());
    insertRow(row);
    for (int column = 0; column < columnCount(); ++column) {
        // New cells take their alignment from the column's caption, which is where the format is
        // kept.
        setItem(row, column, NewCell(GetColumnFormat(column)));
    }
    item(row, 0)->setText(text);
    // The new row has no boxes yet, so a ticked header box turns empty here until the row's cell
    // is ticked as well.
    UpdateHeaderCheckboxes();
    return row;
}

bool CXListCtrl::DeleteItem(int row) {
    if (row < 0 || row >= rowCount()) {
        return false;
    }
    removeRow(row);
    // Removing the one unticked row can turn the header box ticked; removing the last row turns it
    // empty.
    UpdateHeaderCheckboxes();
    return true;
}

bool CXListCtrl::SetItemText(int row, int column, const QString& text) {
    if (!IsCell(row, column)) {
        return false;
    }
    item(row, column)->setText(text);
    return true;
}

QString CXListCtrl::GetItemText(int row, int column) const {
    return IsCell(row, column) ? item(row, column)->text() : QString();
}

bool CXListCtrl::SetCheckbox(int row, int column, int state) {
    if (!IsCell(row, column) || !(m_extendedStyle & LVS_EX_CHECKBOXES)) {
        return false;
    }
    // Storing a check state is what gives the cell its box. The value goes in before the two calls
    // below, because the header is worked out from it and readers ask for it when told.
    item(row, column)->setData(Qt::CheckStateRole, state ? Qt::Checked : Qt::Unchecked);
    UpdateHeaderCheckbox(column);
    NotifyCheckChanged(row, column);
    return true;
}

int CXListCtrl::GetCheckbox(int row, int column) const {
    if (!IsCell(row, column)) {
        return -1;
    }
    const QVariant state = item(row, column)->data(Qt::CheckStateRole);
    // No stored state means that the cell was never given a box, which differs from an empty one.
    if (!state.isValid()) {
        return -1;
    }
    return state.toInt() == Qt::Checked ? 1 : 0;
}

// A missing cell or one without a box yields -1 and nothing happens, so callers may pass any
// position.
void CXListCtrl::ToggleCheckbox(int row, int column) {
    const int state = GetCheckbox(row, column);
    if (state >= 0) {
        SetCheckbox(row, column, state ? 0 : 1);
    }
}

void CXListCtrl::UpdateHeaderCheckbox(int column) {
    if (GetHeaderCheckbox(column) < 0) {
        return;
    }
    // An empty list counts as not ticked. So does a cell without a box, as its -1 is not 1: states
    // 1, 1, -1 leave the header box empty.
    bool allTicked = rowCount() > 0;
    for (int row = 0; row < rowCount() && allTicked; ++row) {
        allTicked = GetCheckbox(row, column) == 1;
    }
    const int image = allTicked ? kHeaderBoxTicked : kHeaderBoxEmpty;
    // Only a real change is stored and announced, so ticking row after row causes one header
    // event, at the row that completes the column. Row -1 stands for the header.
    if (image != GetHeaderImage(column)) {
        SetHeaderImage(column, image);
        NotifyCheckChanged(-1, column);
    }
}

void CXListCtrl::UpdateHeaderCheckboxes() {
    for (int column = 0; column < columnCount(); ++column) {
        UpdateHeaderCheckbox(column);
    }
}

// --- the user's clicks and keys ------------------------------------------------------------

void CXListCtrl::ClickCell(int row, int column) {
    if (!IsCell(row, column) || !isEnabled()) {
        return;
    }
    setCurrentCell(row, column);
    ToggleCheckbox(row, column);
}

void CXListCtrl::ClickHeader(int column) {
    // The state is read once, before the loop, because SetCheckbox updates the header box along
    // the way. With a ticked header over two ticked rows, unticking the first empties the header;
    // reading it again would leave the second row ticked.
    const int state = GetHeaderCheckbox(column);
    if (state < 0 || !isEnabled()) {
        return;
    }
    for (int row = 0; row < rowCount(); ++row) {
        // Cells without a box are passed over, since SetCheckbox would give them one.
        if (GetCheckbox(row, column) >= 0) {
            SetCheckbox(row, column, state ? 0 : 1);
        }
    }
    UpdateHeaderCheckbox(column);
}

void CXListCtrl::mousePressEvent(QMouseEvent* event) {
    // The base class goes first, so the selection and current cell have moved by the time the box
    // changes and readers are told.
    QTableWidget::mousePressEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid()) {
        ToggleCheckbox(index.row(), index.column());
    }
}

void CXListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second click of a quick pair toggles as well: clicking fast never loses a click.
    QTableWidget::mouseDoubleClickEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid()) {
        ToggleCheckbox(index.row(), index.column());
    }
}

void CXListCtrl::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Space || event->modifiers() != Qt::NoModifier) {
        QTableWidget::keyPressEvent(event);
        return;
    }
    // Space ticks the current row's box: the focused cell's own, or the row's first one when
    // the whole row is selected.
    const int row = currentRow();
    int column = currentColumn();
    if (GetCheckbox(row, column) < 0) {
        column = 0;
        // With the row's only box in column 2, the search passes 0 and 1 and stops at 2. If there
        // is none, or no current row, it ends at columnCount(), which ToggleCheckbox ignores.
        while (column < columnCount() && GetCheckbox(row, column) < 0) {
            ++column;
        }
    }
    ToggleCheckbox(row, column);
    event->accept();
}

// --- screen readers ------------------------------------------------------------------------

void CXListCtrl::SetCheckboxNames(const QString& cellName, const QString& headerName) {
    m_checkName = cellName;
    m_headerCheckName = headerName;
}

QString CXListCtrl::CheckboxName(int row) const {
    // Row 0 is read out as 1. The test is there because arg() warns when the string has no place
    // marker.
    return m_checkName.contains(QStringLiteral("%1")) ? m_checkName.arg(row + 1) : m_checkName;
}

void CXListCtrl::NotifyCheckChanged(int row, int column) {
    // With no reader active, no accessible objects are built for the sake of an event.
    if (!QAccessible::isActive()) {
        return;
    }
    auto* table = static_cast<CXListCtrlAccessible*>(QAccessible::queryAccessibleInterface(this));
    QAccessibleInterface* cell = row < 0 ? table->HeaderCell(column) : table->cellAt(row, column);
    if (cell) {
        QAccessible::State changed;
        // This flag says which part of the state changed, not its new value, so it is set for
        // unticking too.
        changed.checked = true;
        QAccessibleStateChangeEvent event(cell, changed);
        QAccessible::updateAccessibility(&event);
    }
}

void CXListCtrl::TellReaders(const QModelIndex& index, QAccessible::Event event) {
    if (!index.isValid() || !QAccessible::isActive()) {
        return;
    }
    QAccessibleEvent told(this, event);
    // The event names the list as its object and the cell by child index, so the index must match
    // the accessible table's own numbering.
    told.setChild(CXListCtrlAccessible::ChildIndex(this, index.row(), index.column()));
    QAccessible::updateAccessibility(&told);
}

void CXListCtrl::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    TellReaders(current, QAccessible::Focus);
    // Past QTableView's own, which would tell it by its numbering.
    QAbstractItemView::currentChanged(current, previous);
}

void CXListCtrl::selectionChanged(const QItemSelection& selected,
                                  const QItemSelection& deselected) {
    // Selecting a full row of 3 columns yields 3 indexes, of which only the first is told, to
    // avoid one event per cell. An empty list gives an invalid index, which TellReaders drops.
    TellReaders(selected.indexes().value(0), QAccessible::SelectionAdd);
    TellReaders(deselected.indexes().value(0), QAccessible::SelectionRemove);
    QAbstractItemView::selectionChanged(selected, deselected);
}
