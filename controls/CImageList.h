#pragma once
// A row of equally wide images cut from one bitmap, with one colour of the bitmap standing for
// transparent pixels: the form in which list headers take their pictures.

#include <QColor>
#include <QList>
#include <QPixmap>

class CImageList {
public:
    // Cuts the bitmap into images of width imageWidth (its full height); pixels of maskColor
    // become transparent. False for an empty bitmap or a width that does not fit it.
    bool Create(const QPixmap& bitmap, int imageWidth, const QColor& maskColor);

    int GetImageCount() const { return static_cast<int>(m_images.size()); }
    // A null pixmap for an index out of range.
    QPixmap GetImage(int index) const;
    QSize GetImageSize() const;

private:
    QList<QPixmap> m_images;
};
