/*
 * Paints one optional image per section on top of what QHeaderView draws. The image numbers are
 * kept by logical section and looked up in m_images only while painting, so the list and the
 * numbers can be set in either order.
 */
#include "CXListHeader.h"

#include <QPainter>
#include <QStyle>

namespace {

// Gap between a section's edge and an image drawn beside a caption.
constexpr int kImageMargin = 3;

}  // namespace

CXListHeader::CXListHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(true);
    setHighlightSections(false);
}

void CXListHeader::SetImageList(const CImageList& images) {
    m_images = images;
    viewport()->update();
}

void CXListHeader::SetSectionImage(int section, int image) {
    m_sectionImages.insert(section, image);
    updateSection(section);
}

int CXListHeader::GetSectionImage(int section) const {
    return m_sectionImages.value(section, -1);
}

void CXListHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    // The base class paints first, because its background would cover the image.
    QHeaderView::paintSection(painter, rect, logicalIndex);
    const QPixmap image = m_images.GetImage(GetSectionImage(logicalIndex));
    if (image.isNull() || !model()) {
        return;
    }
    const QString caption = model()->headerData(logicalIndex, orientation()).toString();
    QRect place;
    if (caption.isEmpty()) {
        const auto alignment = static_cast<Qt::Alignment>(
            model()->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole).toInt());
        // Only the horizontal part of the column's alignment is used. alignedRect swaps left and
        // right in a right-to-left layout.
        place = QStyle::alignedRect(layoutDirection(),
                                    (alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter,
                                    image.size(), rect);
    } else {
        place = QStyle::alignedRect(layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter,
                                    image.size(), rect.adjusted(kImageMargin, 0, 0, 0));
    }
    painter->save();
    // An image larger than its section would otherwise spill over the neighbours.
    painter->setClipRect(rect);
    painter->drawPixmap(place, image);
    painter->restore();
}
