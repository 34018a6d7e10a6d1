/*
 * Create masks and cuts the strip once, emptying the list even when it fails; the getters only
 * read the finished images.
 */
#include "CImageList.h"

#include <QBitmap>

bool CImageList::Create(const QPixmap& bitmap, int imageWidth, const QColor& maskColor) {
    m_images.clear();
    if (bitmap.isNull() || imageWidth <= 0 || imageWidth > bitmap.width()) {
        return false;
    }
    QPixmap masked = bitmap;
    masked.setMask(bitmap.createMaskFromColor(maskColor, Qt::MaskInColor));
    // A narrower remainder is dropped: 50 pixels at width 16 give 3 images.
    for (int x = 0; x + imageWidth <= masked.width(); x += imageWidth) {
        m_images.append(masked.copy(x, 0, imageWidth, masked.height()));
    }
    return true;
}

QPixmap CImageList::GetImage(int index) const {
    return index >= 0 && index < m_images.size() ? m_images[index] : QPixmap();
}

// With no images the size is invalid (-1 by -1), not zero.
QSize CImageList::GetImageSize() const {
    return m_images.isEmpty() ? QSize() : m_images.front().size();
}
