#pragma once
// What screen readers and desktop automation see of the check-box list: a table whose header
// cells come first, then the body cells row by row, as standard tables show themselves. Check
// cells and header boxes are check boxes with their state and their name.

#include <QAccessibleWidget>
#include <QHash>
#include <QPair>

class CXListCtrl;

class CXListCtrlAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit CXListCtrlAccessible(CXListCtrl* list);
    ~CXListCtrlAccessible() override;

    // Registers the factory once per process; the list's constructor calls it.
    static void InstallFactory();

    // The child index of a body cell: the header sections first (when shown), then the cells
    // row by row.
    static int ChildIndex(const CXListCtrl* list, int row, int column);
    // The interface of a header section, null out of range.
    QAccessibleInterface* HeaderCell(int column) const;

    QAccessible::Role role() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int) const override { return QString(); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override;
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override;
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

private:
    CXListCtrl* List() const;
    bool HeaderShown() const;
    // Cell interfaces live in the accessibility cache, one per cell (row -1: header), until
    // their row goes or the columns change.
    QAccessibleInterface* CachedCell(int row, int column) const;
    void ClearCache();
    // The cached body cells of rows from on now sit by rows further down (by < 0: up).
    void MoveRows(int from, int by);
    void DropRows(int first, int last);

    mutable QHash<QPair<int, int>, QAccessible::Id> m_cells;
};
