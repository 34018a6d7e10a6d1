#pragma once
// The check-box list kit: a report-style list whose cells may hold check boxes that the user
// ticks and unticks with a click or the space bar, and whose header may hold a check box that
// ticks or unticks the whole column. Rows are addressed by index, cells by row and column, as
// list controls of the desktop the program was designed for are; the operations answer
// success or failure instead of asserting, so callers may ask about rows that are not there.

#include <QAccessible>
#include <QString>
#include <QTableWidget>

#include "CImageList.h"

class CXListHeader;

class CXListCtrl : public QTableWidget {
    Q_OBJECT
public:
    // Extended styles, with the values of the desktop's list view.
    static constexpr unsigned LVS_EX_GRIDLINES = 0x00000001;
    static constexpr unsigned LVS_EX_CHECKBOXES = 0x00000004;  // cells may hold check boxes
    static constexpr unsigned LVS_EX_FULLROWSELECT = 0x00000020;

    // Header images that make a header box: its state follows the column's boxes.
    static constexpr int kHeaderBoxEmpty = 1;
    static constexpr int kHeaderBoxTicked = 2;

    explicit CXListCtrl(QWidget* parent = nullptr);

    void SetExtendedStyle(unsigned styles);
    unsigned GetExtendedStyle() const { return m_extendedStyle; }

    // Inserts a column at column (clamped to the column count); returns its index.
    int InsertColumn(int column, const QString& caption, Qt::Alignment format, int width);
    // Horizontal alignment of the column's caption and cells.
    bool SetColumnFormat(int column, Qt::Alignment format);
    Qt::Alignment GetColumnFormat(int column) const;
    void SetHeaderImageList(const CImageList& images);
    // -1 shows no image; kHeaderBoxEmpty or kHeaderBoxTicked make the section a header box.
    bool SetHeaderImage(int column, int image);
    int GetHeaderImage(int column) const;

    // Inserts an empty row at row (clamped to the row count) with text in column 0; returns its
    // index, -1 when the list has no columns.
    int InsertItem(int row, const QString& text);
    bool DeleteItem(int row);
    int GetItemCount() const { return rowCount(); }
    bool SetItemText(int row, int column, const QString& text);
    // Empty for a cell that is not there.
    QString GetItemText(int row, int column) const;
    // Gives the cell a check box, ticked when state is non-zero. Needs LVS_EX_CHECKBOXES.
    bool SetCheckbox(int row, int column, int state);
    // 1 ticked, 0 empty; -1 for a row or column out of range or a cell without a check box.
    int GetCheckbox(int row, int column) const;
    // 1 ticked, 0 empty; -1 when the column's header holds no box.
    int GetHeaderCheckbox(int column) const;

    // What a click does: on a cell, selects its row and toggles its check box if it has one; on
    // a header box, ticks the column's boxes when it is empty and unticks them when ticked.
    // Screen readers' actions come here too.
    void ClickCell(int row, int column);
    void ClickHeader(int column);

    // Names that screen readers give the check boxes: cellName with %1 for the row's number
    // counted from 1, and the header box's name.
    void SetCheckboxNames(const QString& cellName, const QString& headerName);
    QString CheckboxName(int row) const;
    QString HeaderCheckboxName() const { return m_headerCheckName; }

protected:
    // Qt's table view numbers the cells for readers as if a row-header column were there; the
    // list's accessible table has none, so these tell readers of focus and selection by the
    // list's own numbering (Qt's would name a cell one over, or none at all).
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void TellReaders(const QModelIndex& index, QAccessible::Event event);
    bool IsCell(int row, int column) const;
    void ToggleCheckbox(int row, int column);
    // Header boxes show ticked when every row of their column is ticked.
    void UpdateHeaderCheckbox(int column);
    void UpdateHeaderCheckboxes();
    void NotifyCheckChanged(int row, int column);

    CXListHeader* m_header;
    unsigned m_extendedStyle = 0;
    QString m_checkName;
    QString m_headerCheckName;
};
