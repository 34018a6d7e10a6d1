#pragma once
// The header of the check-box list: each section may show one image of the header's image list
// beside (or, without a caption, in place of) its caption, placed by the column's alignment.

#include <QHeaderView>
#include <QMap>

#include "CImageList.h"

class CXListHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit CXListHeader(QWidget* parent = nullptr);

    void SetImageList(const CImageList& images);
    // -1 shows no image.
    void SetSectionImage(int section, int image);
    int GetSectionImage(int section) const;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    CImageList m_images;
    QMap<int, int> m_sectionImages;
};
