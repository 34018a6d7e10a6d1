#include "FontSubstitutes.h"

#include <QFont>
#include <QGuiApplication>
#include <QWidget>

namespace platform {

void InstallFontSubstitutes() {
    static const bool installed = [] {
        const QString korean = QStringLiteral("NanumGothic");
        const QString arialMetric = QStringLiteral("Liberation Sans");
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), {arialMetric, korean});
        QFont::insertSubstitutions(QStringLiteral("Arial"), {arialMetric, korean});
        QFont::insertSubstitutions(QStringLiteral("굴림"), {korean, arialMetric});
        QFont::insertSubstitutions(QStringLiteral("Gulim"), {korean, arialMetric});
        // Every face drawn with its own hints, as the desktop the layouts come from draws them:
        // crisp at the dialogs' small sizes. It also spares Korean text the light auto-hinter,
        // which first measures a CJK face's reference glyphs, two thirds of the face's file read
        // into memory for the first box in Korean (1.6 of 2.6 MiB with NanumGothic).
        QFont font = QGuiApplication::font();
        font.setHintingPreference(QFont::PreferFullHinting);
        QGuiApplication::setFont(font);
        return true;
    }();
    (void)installed;
}

void FitTextToWidth(QWidget* widget, int width) {
    if (widget->sizeHint().width() <= width) {
        return;
    }
    QFont font = widget->font();
    font.setFamilies({QStringLiteral("Liberation Sans Narrow"), font.family()});
    widget->setFont(font);
    // Each setFont renews the size hint. From 8 points at most three steps reach 6.5, where a long
    // caption may still be too wide.
    while (widget->sizeHint().width() > width && font.pointSizeF() > 6.5) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        widget->setFont(font);
    }
}

}  // namespace platform
