// Draws the program's pictures into res/pictures: the application icon (128), the logo of the
// main window (143) and the busy and ready pictures of the wireless window (GIF 144 and 145).
// Run it after changing a drawing and check the output in:
//   draw-pictures <repo>/res/pictures
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

#include "BusyPictures.h"

namespace {

const QColor kNavy(0x1b, 0x2a, 0x5c);
const QColor kTeal(0x1f, 0xa3, 0x9a);

// A serial connector face with a radio wave above it: the program's two halves.
void DrawIcon(QPainter& p, int size) {
    const qreal s = size / 64.0;
    p.scale(s, s);
    QLinearGradient background(0, 0, 0, 64);
    background.setColorAt(0, kNavy.lighter(130));
    background.setColorAt(1, kNavy);
    p.setPen(Qt::NoPen);
    p.setBrush(background);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kTeal, 3.5, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i) {
        const qreal r = 8 + i * 7;
        p.drawArc(QRectF(32 - r, 26 - r, 2 * r, 2 * r), 45 * 16, 90 * 16);
    }
    QPainterPath plug;
    plug.moveTo(14, 36);
    plug.lineTo(50, 36);
    plug.lineTo(45, 52);
    plug.lineTo(19, 52);
    plug.closeSubpath();
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(QColor(0xe8, 0xee, 0xf6));
    p.drawPath(plug);
    p.setPen(Qt::NoPen);
    p.setBrush(kNavy);
    for (int i = 0; i < 5; ++i) {
        p.drawEllipse(QPointF(20 + i * 6, 41), 1.8, 1.8);
    }
    for (int i = 0; i < 4; ++i) {
        p.drawEllipse(QPointF(23 + i * 6, 47), 1.8, 1.8);
    }
}

// The word mark beside the status row.
void DrawLogo(QPainter& p, const QSize& size) {
    p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    const qreal h = size.height();
    p.setPen(Qt::NoPen);
    p.setBrush(kTeal);
    p.drawRoundedRect(QRectF(h * 0.12, h * 0.12, h * 0.76, h * 0.76), h * 0.16, h * 0.16);
    p.setPen(QPen(Qt::white, h * 0.08, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(h * 0.3, h * 0.3), QPointF(h * 0.5, h * 0.72));
    p.drawLine(QPointF(h * 0.5, h * 0.72), QPointF(h * 0.7, h * 0.3));

    QFont word(QStringLiteral("Liberation Sans"));
    word.setBold(true);
    word.setPixelSize(int(h * 0.33));
    p.setFont(word);
    p.setPen(kNavy);
    p.drawText(QRectF(h * 1.0, 0, size.width() - h, h * 0.62), Qt::AlignLeft | Qt::AlignBottom,
               QStringLiteral("VELTRIX"));
    QFont tag(QStringLiteral("Liberation Sans"));
    tag.setPixelSize(int(h * 0.22));
    p.setFont(tag);
    p.setPen(kTeal.darker(120));
    p.drawText(QRectF(h * 1.02, h * 0.62, size.width() - h, h * 0.34), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("serial terminal"));
}

bool Save(const QImage& image, const QString& path) {
    if (!image.save(path)) {
        std::fprintf(stderr, "draw-pictures: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("draw-pictures: %s\n", qPrintable(path));
    return true;
}

bool SaveBytes(const std::vector<std::uint8_t>& bytes, const QString& path) {
    QFile file(path);
    const auto size = static_cast<qint64>(bytes.size());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(bytes.data()), size) != size) {
        std::fprintf(stderr, "draw-pictures: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("draw-pictures: %s\n", qPrintable(path));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);

    QImage icon(128, 128, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    {
        QPainter p(&icon);
        p.setRenderHint(QPainter::Antialiasing);
        DrawIcon(p, 128);
    }
    // The logo is drawn at twice its on-screen size (69 x 27 dialog units) for sharp scaling.
    QImage logo(208, 82, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&logo);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        DrawLogo(p, logo.size());
    }
    const bool ok = Save(icon, folder + QStringLiteral("/icon128.png")) &&
                    Save(logo, folder + QStringLiteral("/bitmap143.png")) &&
                    SaveBytes(pictures::MakeBusyGif(), folder + QStringLiteral("/gif144.gif")) &&
                    SaveBytes(pictures::MakeReadyGif(), folder + QStringLiteral("/gif145.gif"));
    return ok ? 0 : 1;
}
