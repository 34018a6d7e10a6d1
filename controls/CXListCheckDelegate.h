#pragma once
// Draws the check-box cells of the check-box list: the box in the middle of the cell, on the
// cell's usual background and selection. Other cells are drawn as the view's default does.

#include <QStyledItemDelegate>

class CXListCheckDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
