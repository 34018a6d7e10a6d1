/*
 * Answers accessibility queries for one header section or body cell of the list and turns a
 * reader's actions into the list's click methods. The object holds just a guarded list pointer and
 * its position; text, state and geometry are read from the list at each call. isValid comes before
 * such reads, since the list, row or column may have gone, and Checkbox then chooses between the
 * check-box form and the plain form of role, text, state and actions.
 */
#include "CXListCellAccessible.h"

#include <QHeaderView>
#include <QItemSelectionModel>

#include "CXListCtrl.h"
#include "CXListCtrlAccessible.h"

CXListCellAccessible::CXListCellAccessible(CXListCtrl* list, int row, int column)
    : m_list(list), m_row(row), m_column(column) {}

bool CXListCellAccessible::isValid() const {
    // The pointer turns null when the list is destroyed. The row has no lower bound here because a
    // negative one means the header, which passes even in a list without rows.
    return m_list && m_column >= 0 && m_column < m_list->columnCount() &&
           m_row < m_list->rowCount();
}

QAccessibleInterface* CXListCellAccessible::parent() const {
    return m_list ? QAccessible::queryAccessibleInterface(m_list.data()) : nullptr;
}

int CXListCellAccessible::Checkbox() const {
    if (!isValid()) {
        // An invalid cell counts as one without a box, so a result of 0 or 1 also proves that the
        // cell is valid.
        return -1;
    }
    return IsHeader() ? m_list->GetHeaderCheckbox(m_column) : m_list->GetCheckbox(m_row, m_column);
}

QAccessible::Role CXListCellAccessible::role() const {
    if (Checkbox() >= 0) {
        return QAccessible::CheckBox;
    }
    return IsHeader() ? QAccessible::ColumnHeader : QAccessible::Cell;
}

QString CXListCellAccessible::text(QAccessible::Text t) const {
    if (t != QAccessible::Name || !isValid()) {
        return QString();
    }
    if (Checkbox() >= 0) {
        return IsHeader() ? m_list->HeaderCheckboxName() : m_list->CheckboxName(m_row);
    }
    return IsHeader() ? m_list->model()->headerData(m_column, Qt::Horizontal).toString()
                      : m_list->GetItemText(m_row, m_column);
}

QRect CXListCellAccessible::rect() const {
    if (!isValid()) {
        return QRect();
    }
    if (IsHeader()) {
        QHeaderView* header = m_list->horizontalHeader();
        // The section's position already allows for horizontal scrolling; only the shift to screen
        // coordinates remains.
        const QRect section(header->sectionViewportPosition(m_column), 0,
                            header->sectionSize(m_column), header->height());
        return QRect(header->viewport()->mapToGlobal(section.topLeft()), section.size());
    }
    const QRect cell = m_list->visualRect(m_list->model()->index(m_row, m_column));
    return QRect(m_list->viewport()->mapToGlobal(cell.topLeft()), cell.size());
}

QAccessible::State CXListCellAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    state.disabled = !m_list->isEnabled();
    state.invisible = !m_list->isVisible();
    const int box = Checkbox();
    if (box >= 0) {
        state.checkable = true;
        state.checked = box == 1;
    }
    if (!IsHeader()) {
        state.selectable = true;
        state.focusable = true;
        state.selected = isSelected();
        // Keyboard focus belongs to the list widget, so a cell has it only while the list does and
        // the cell is the current one.
        state.focused = m_list->hasFocus() && m_list->currentRow() == m_row &&
                        m_list->currentColumn() == m_column;
    }
    return state;
}

void* CXListCellAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::TableCellInterface) {
        return static_cast<QAccessibleTableCellInterface*>(this);
    }
    if (t == QAccessible::ActionInterface) {
        return static_cast<QAccessibleActionInterface*>(this);
    }
    return nullptr;
}

bool CXListCellAccessible::isSelected() const {
    return isValid() && !IsHeader() &&
           m_list->selectionModel()->isSelected(m_list->model()->index(m_row, m_column));
}

QList<QAccessibleInterface*> CXListCellAccessible::columnHeaderCells() const {
    // The cast relies on the list's constructor having installed the factory for its accessible
    // table. The result is null once the list is gone.
    auto* table = static_cast<CXListCtrlAccessible*>(parent());
    QAccessibleInterface* header = table && !IsHeader() ? table->HeaderCell(m_column) : nullptr;
    return header ? QList<QAccessibleInterface*>{header} : QList<QAccessibleInterface*>{};
}

QStringList CXListCellAccessible::actionNames() const {
    if (Checkbox() >= 0) {
        return {toggleAction(), pressAction()};
    }
    // A click on a plain header section does nothing; one on a cell selects its row.
    return IsHeader() || !isValid() ? QStringList() : QStringList{pressAction()};
}

void CXListCellAccessible::doAction(const QString& actionName) {
    // Validity is tested first because the calls below use the list pointer. Toggle and press both
    // end in the same click, and a name that is not on offer is ignored.
    if (!isValid() || !actionNames().contains(actionName)) {
        return;
    }
    if (IsHeader()) {
        m_list->ClickHeader(m_column);
    } else {
        m_list->ClickCell(m_row, m_column);
    }
}
