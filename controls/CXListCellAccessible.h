#pragma once
// One cell of the check-box list as screen readers see it: a header section (row -1) or a body
// cell. A cell or header section with a check box is a check box, named by the list, with its
// checked state and the actions of a click; other cells read out their text.

#include <QAccessibleInterface>
#include <QPointer>

class CXListCtrl;

class CXListCellAccessible : public QAccessibleInterface,
                             public QAccessibleTableCellInterface,
                             public QAccessibleActionInterface {
public:
    CXListCellAccessible(CXListCtrl* list, int row, int column);

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleTableCellInterface
    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    // The list moved the cell's row (rows came or went above it).
    void SetRow(int row) { m_row = row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    // QAccessibleActionInterface
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    bool IsHeader() const { return m_row < 0; }
    // 1 ticked, 0 empty, -1 no box.
    int Checkbox() const;

    QPointer<CXListCtrl> m_list;
    int m_row;
    int m_column;
};
