#include "CXListCheckDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionButton>

namespace {

// The box of a check cell, in the middle of the cell.
QRect CheckRect(const QStyleOptionViewItem& option, const QStyle* style) {
    const int width = style->pixelMetric(QStyle::PM_IndicatorWidth, &option, option.widget);
    const int height = style->pixelMetric(QStyle::PM_IndicatorHeight, &option, option.widget);
    return QStyle::alignedRect(option.direction, Qt::AlignCenter, QSize(width, height),
                               option.rect);
}

}  // namespace

void CXListCheckDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const QVariant state = index.data(Qt::CheckStateRole);
    if (!state.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // The style would put the box at the cell's leading edge; it goes in the middle instead.
    cell.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    cell.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

    // Drawn as the window's own check boxes are, not in the paler item-view form.
    QStyleOptionButton box;
    box.initFrom(widget);
    box.rect = CheckRect(option, style);
    box.state = (option.state & QStyle::State_Enabled) |
                (state.toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
}
