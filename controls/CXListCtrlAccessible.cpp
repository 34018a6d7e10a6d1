/*
 * Presents a CXListCtrl to Qt's accessibility layer as a table. Child indexes, screen points and
 * table positions are all reduced to a (row, column) key, with row -1 for the header, and
 * CachedCell turns that key into an interface. m_cells maps the key to the id of an interface
 * registered with QAccessible, so asking twice gives the same object. modelChange keeps the map in
 * step with the model, and the destructor releases what is left.
 */
#include "CXListCtrlAccessible.h"

#include <QHeaderView>
#include <QItemSelectionModel>

#include "CXListCellAccessible.h"
#include "CXListCtrl.h"

namespace {

// Qt tries the class names up the object's inheritance chain, so a class derived from CXListCtrl
// arrives here under this name too. Null lets Qt go on looking.
QAccessibleInterface* ListFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("CXListCtrl") && object && object->isWidgetType()) {
        return new CXListCtrlAccessible(static_cast<CXListCtrl*>(object));
    }
    return nullptr;
}

}  // namespace

CXListCtrlAccessible::CXListCtrlAccessible(CXListCtrl* list)
    : QAccessibleWidget(list, QAccessible::Table) {}

CXListCtrlAccessible::~CXListCtrlAccessible() {
    // Qt's accessibility cache holds the cells and m_cells only their ids, so they would outlive
    // the table if they were not deleted here.
    ClearCache();
}

void CXListCtrlAccessible::InstallFactory() {
    // The static's initialiser runs on the first call only, so further lists do not register the
    // factory again.
    static const bool installed = [] {
        QAccessible::installFactory(ListFactory);
        return true;
    }();
    (void)installed;
}

CXListCtrl* CXListCtrlAccessible::List() const {
    return static_cast<CXListCtrl*>(widget());
}

bool CXListCtrlAccessible::HeaderShown() const {
    return !List()->horizontalHeader()->isHidden();
}

QAccessible::Role CXListCtrlAccessible::role() const {
    return QAccessible::Table;
}

int CXListCtrlAccessible::childCount() const {
    // With 10 rows, 3 columns and the header shown this is (10 + 1) * 3 = 33.
    return (rowCount() + (HeaderShown() ? 1 : 0)) * columnCount();
}

QAccessibleInterface* CXListCtrlAccessible::child(int index) const {
    const int columns = columnCount();
    // This check also keeps the division and remainder below from running with zero columns.
    if (index < 0 || columns == 0 || index >= childCount()) {
        return nullptr;
    }
    const int header = HeaderShown() ? 1 : 0;
    // With 3 columns and the header shown, index 1 gives row 0 - 1 = -1, a header cell, and index
    // 7 gives row 2 - 1 = 1, column 1.
    const int row = index / columns - header;
    return CachedCell(row, index % columns);
}

int CXListCtrlAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (!child || child->role() == QAccessible::NoRole) {
        return -1;
    }
    // tableCellInterface is not a const method, hence the cast. A child that is not a table cell
    // has no index here.
    auto* cell = const_cast<QAccessibleInterface*>(child)->tableCellInterface();
    if (!cell) {
        return -1;
    }
    return ChildIndex(List(), cell->rowIndex(), cell->columnIndex());
}

int CXListCtrlAccessible::ChildIndex(const CXListCtrl* list, int row, int column) {
    const int header = list->horizontalHeader()->isHidden() ? 0 : 1;
    // The inverse of child(): row 1, column 1 of 3 columns under a shown header gives (1 + 1) * 3
    // + 1 = 7.
    return (row + header) * list->columnCount() + column;
}

QAccessibleInterface* CXListCtrlAccessible::childAt(int x, int y) const {
    const QPoint global(x, y);
    CXListCtrl* list = List();
    QHeaderView* header = list->horizontalHeader();
    // The point comes in screen coordinates and is mapped to each widget's own. Past the last
    // section logicalIndexAt gives -1, which HeaderCell answers with null.
    if (HeaderShown() && header->rect().contains(header->mapFromGlobal(global))) {
        return HeaderCell(header->logicalIndexAt(header->mapFromGlobal(global)));
    }
    // indexAt counts from the viewport, not from the list's own corner, which the header and frame
    // shift.
    const QModelIndex index = list->indexAt(list->viewport()->mapFromGlobal(global));
    return index.isValid() ? cellAt(index.row(), index.column()) : nullptr;
}

void* CXListCtrlAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::TableInterface) {
        // The table interface is the second base class, so the pointer must be adjusted to it
        // before it becomes a void pointer.
        return static_cast<QAccessibleTableInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(t);
}

QAccessibleInterface* CXListCtrlAccessible::HeaderCell(int column) const {
    return column >= 0 && column < columnCount() ? CachedCell(-1, column) : nullptr;
}

QAccessibleInterface* CXListCtrlAccessible::cellAt(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) {
        return nullptr;
    }
    return CachedCell(row, column);
}

// Does no range check: callers pass a valid column and a row from -1 up. A miss creates the cell
// and stores it, which is why m_cells is mutable.
QAccessibleInterface* CXListCtrlAccessible::CachedCell(int row, int column) const {
    const QPair<int, int> key(row, column);
    if (const auto found = m_cells.constFind(key); found != m_cells.constEnd()) {
        return QAccessible::accessibleInterface(*found);
    }
    auto* cell = new CXListCellAccessible(List(), row, column);
    // Registering hands the cell over to Qt's cache; only the id is kept, and the interface is
    // looked up by it later.
    m_cells.insert(key, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

void CXListCtrlAccessible::ClearCache() {
    for (QAccessible::Id id : std::as_const(m_cells)) {
        QAccessible::deleteAccessibleInterface(id);
    }
    m_cells.clear();
}

void CXListCtrlAccessible::modelChange(QAccessibleTableModelChangeEvent* event) {
    // A reader holds the cells it found: a cell keeps its one interface while its text or box
    // changes, and while rows come and go elsewhere it moves with its row. Only the cells of
    // rows that went, and every cell when the columns change, are let go.
    switch (event->modelChangeType()) {
        case QAccessibleTableModelChangeEvent::DataChanged:
            return;
        case QAccessibleTableModelChangeEvent::RowsInserted:
            // Inserting rows 2 to 4 moves the cells from row 2 on down by 3.
            MoveRows(event->firstRow(), event->lastRow() - event->firstRow() + 1);
            return;
        case QAccessibleTableModelChangeEvent::RowsRemoved:
            // Dropping must come before moving. When rows 2 and 3 go, row 4 becomes row 2, and its
            // key would collide with that of a removed cell. Header cells, at row -1, lie below
            // the range and stay.
            DropRows(event->firstRow(), event->lastRow());
            MoveRows(event->lastRow() + 1, -(event->lastRow() - event->firstRow() + 1));
            return;
        default:
            // Column changes and model resets end here, since the old keys no longer name the same
            // cells.
            ClearCache();
    }
}

void CXListCtrlAccessible::MoveRows(int from, int by) {
    // The keys go into a fresh map because a shift in place could overwrite a neighbour not yet
    // moved: row 2 moved to 3 while the old row 3 still waits.
    QHash<QPair<int, int>, QAccessible::Id> moved;
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
        QPair<int, int> key = it.key();
        if (key.first >= from) {
            key.first += by;
            if (auto* cell = static_cast<CXListCellAccessible*>(
                    QAccessible::accessibleInterface(it.value()))) {
                // The cell stores its row itself, so it has to change together with the key. The
                // cast holds because CachedCell alone adds new ids to the map.
                cell->SetRow(key.first);
            }
        }
        moved.insert(key, it.value());
    }
    m_cells = moved;
}

void CXListCtrlAccessible::DropRows(int first, int last) {
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        if (it.key().first >= first && it.key().first <= last) {
            QAccessible::deleteAccessibleInterface(it.value());
            // erase returns the next entry, so only the other branch steps on.
            it = m_cells.erase(it);
        } else {
            ++it;
        }
    }
}

int CXListCtrlAccessible::columnCount() const {
    return List()->columnCount();
}

int CXListCtrlAccessible::rowCount() const {
    return List()->rowCount();
}

QString CXListCtrlAccessible::columnDescription(int column) const {
    return List()->model()->headerData(column, Qt::Horizontal).toString();
}

int CXListCtrlAccessible::selectedCellCount() const {
    return static_cast<int>(List()->selectionModel()->selectedIndexes().size());
}

QList<QAccessibleInterface*> CXListCtrlAccessible::selectedCells() const {
    QList<QAccessibleInterface*> cells;
    for (const QModelIndex& index : List()->selectionModel()->selectedIndexes()) {
        cells.append(cellAt(index.row(), index.column()));
    }
    return cells;
}

int CXListCtrlAccessible::selectedRowCount() const {
    return static_cast<int>(selectedRows().size());
}

QList<int> CXListCtrlAccessible::selectedRows() const {
    QList<int> rows;
    // Qt lists a row here only when all its columns are selected; a partly selected row adds to
    // selectedCellCount but not to this list.
    for (const QModelIndex& index : List()->selectionModel()->selectedRows()) {
        rows.append(index.row());
    }
    return rows;
}

bool CXListCtrlAccessible::isRowSelected(int row) const {
    return List()->selectionModel()->isRowSelected(row, QModelIndex());
}

bool CXListCtrlAccessible::selectRow(int row) {
    if (row < 0 || row >= rowCount()) {
        return false;
    }
    List()->selectRow(row);
    return true;
}

bool CXListCtrlAccessible::unselectRow(int row) {
    if (row < 0 || row >= rowCount()) {
        return false;
    }
    QItemSelectionModel* selection = List()->selectionModel();
    // The Rows flag widens the one index in column 0 to the whole row, and Deselect leaves other
    // rows as they are.
    selection->select(List()->model()->index(row, 0),
                      QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    return true;
}
