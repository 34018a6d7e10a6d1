// Draws the program's pictures into res/pictures: the application icon (resource 128) at every
// size a desktop asks for, as PNGs and as a scalable SVG drawn from the same shapes, the logo of
// the main window (143), the busy and ready pictures of the wireless window (GIF 144 and 145) and
// the check-box images of the multi-data list's header (198). Run it after changing a drawing and
// check the output in:
//   draw-pictures <repo>/res/pictures
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <QTextStream>
#include <cmath>
#include <cstdio>
#include <vector>

#include "BusyPictures.h"

namespace {

const QColor kNavy(0x1b, 0x2a, 0x5c);
const QColor kTeal(0x1f, 0xa3, 0x9a);

// The sizes of the freedesktop icon theme's fixed-size folders, 16 ... 256 pixels.
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// A serial connector face with a radio wave above it: the program's two halves. The shapes are
// held as figures in a 64-unit square so that the PNG painter and the SVG writer draw the very
// same picture.
constexpr qreal kIconUnits = 64;
const QRectF kTile(2, 2, 60, 60);
constexpr qreal kTileRadius = 12;
const QPointF kWaveCentre(32, 26);
constexpr qreal kWaveRadii[] = {8, 15, 22};
constexpr int kWaveStartDegrees = 45;
constexpr int kWaveSpanDegrees = 90;
constexpr qreal kWaveWidth = 3.5;
const QPolygonF kPlug({{14, 36}, {50, 36}, {45, 52}, {19, 52}});
constexpr qreal kPlugOutline = 2;
const QColor kPlugFace(0xe8, 0xee, 0xf6);
constexpr qreal kPinRadius = 1.8;

QColor TileTop() {
    return kNavy.lighter(130);
}

std::vector<QPointF> Pins() {
    std::vector<QPointF> pins;
    for (int i = 0; i < 5; ++i) {
        pins.emplace_back(20 + i * 6, 41);
    }
    for (int i = 0; i < 4; ++i) {
        pins.emplace_back(23 + i * 6, 47);
    }
    return pins;
}

void DrawIcon(QPainter& p, int size) {
    p.scale(size / kIconUnits, size / kIconUnits);
    QLinearGradient background(0, 0, 0, kIconUnits);
    background.setColorAt(0, TileTop());
    background.setColorAt(1, kNavy);
    p.setPen(Qt::NoPen);
    p.setBrush(background);
    p.drawRoundedRect(kTile, kTileRadius, kTileRadius);

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kTeal, kWaveWidth, Qt::SolidLine, Qt::RoundCap));
    for (const qreal r : kWaveRadii) {
        p.drawArc(QRectF(kWaveCentre.x() - r, kWaveCentre.y() - r, 2 * r, 2 * r),
                  kWaveStartDegrees * 16, kWaveSpanDegrees * 16);
    }
    p.setPen(QPen(Qt::white, kPlugOutline, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    p.setBrush(kPlugFace);
    p.drawPolygon(kPlug);
    p.setPen(Qt::NoPen);
    p.setBrush(kNavy);
    for (const QPointF& pin : Pins()) {
        p.drawEllipse(pin, kPinRadius, kPinRadius);
    }
}

QString Number(qreal value) {
    return QString::number(value, 'g', 6);
}

// The point at an angle on a wave, in screen coordinates (y grows downwards, angles turn
// counter-clockwise as in QPainter::drawArc).
QPointF WavePoint(qreal r, int degrees) {
    const qreal radians = degrees * M_PI / 180;
    return {kWaveCentre.x() + r * std::cos(radians), kWaveCentre.y() - r * std::sin(radians)};
}

QString IconSvg() {
    QString svg;
    QTextStream out(&svg);
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" "
           "viewBox=\"0 0 64 64\">\n"
        << "  <defs>\n"
        << "    <linearGradient id=\"tile\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"0\" "
           "x2=\"0\" y2=\"64\">\n"
        << "      <stop offset=\"0\" stop-color=\"" << TileTop().name() << "\"/>\n"
        << "      <stop offset=\"1\" stop-color=\"" << kNavy.name() << "\"/>\n"
        << "    </linearGradient>\n"
        << "  </defs>\n";
    out << "  <rect x=\"" << Number(kTile.x()) << "\" y=\"" << Number(kTile.y()) << "\" width=\""
        << Number(kTile.width()) << "\" height=\"" << Number(kTile.height()) << "\" rx=\""
        << Number(kTileRadius) << "\" fill=\"url(#tile)\"/>\n";
    for (const qreal r : kWaveRadii) {
        const QPointF from = WavePoint(r, kWaveStartDegrees);
        const QPointF to = WavePoint(r, kWaveStartDegrees + kWaveSpanDegrees);
        // Sweep flag 0: from the right end over the top to the left end, counter-clockwise.
        out << "  <path d=\"M " << Number(from.x()) << " " << Number(from.y()) << " A " << Number(r)
            << " " << Number(r) << " 0 0 0 " << Number(to.x()) << " " << Number(to.y())
            << "\" fill=\"none\" stroke=\"" << kTeal.name() << "\" stroke-width=\""
            << Number(kWaveWidth) << "\" stroke-linecap=\"round\"/>\n";
    }
    out << "  <path d=\"M";
    for (const QPointF& corner : kPlug) {
        out << " " << Number(corner.x()) << " " << Number(corner.y());
    }
    out << " Z\" fill=\"" << kPlugFace.name() << "\" stroke=\"#ffffff\" stroke-width=\""
        << Number(kPlugOutline) << "\" stroke-linejoin=\"bevel\"/>\n";
    for (const QPointF& pin : Pins()) {
        out << "  <circle cx=\"" << Number(pin.x()) << "\" cy=\"" << Number(pin.y()) << "\" r=\""
            << Number(kPinRadius) << "\" fill=\"" << kNavy.name() << "\"/>\n";
    }
    out << "</svg>\n";
    return svg;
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

// The standard 16 colours: the header images are a 16-colour bitmap, as list headers take them.
QList<QRgb> SixteenColours() {
    return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
            qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

// Three 16 x 16 images in a row on magenta, the colour that stands for transparent: nothing, an
// empty check box and a ticked one. Drawn pixel by pixel, without smoothing, so that every pixel
// is one of the 16 colours.
QImage DrawCheckBoxImages() {
    const QList<QRgb> colours = SixteenColours();
    QImage strip(48, 16, QImage::Format_Indexed8);
    strip.setColorTable(colours);
    auto index = [&](QRgb colour) { return static_cast<uint>(colours.indexOf(colour)); };
    strip.fill(index(qRgb(255, 0, 255)));
    for (int image = 1; image <= 2; ++image) {
        const int left = image * 16;
        // The box: 13 x 13 with a dark grey edge and a white face, one pixel in from the edges.
        for (int y = 1; y <= 13; ++y) {
            for (int x = 1; x <= 13; ++x) {
                const bool edge = x == 1 || x == 13 || y == 1 || y == 13;
                strip.setPixel(left + x, y,
                               index(edge ? qRgb(128, 128, 128) : qRgb(255, 255, 255)));
            }
        }
        if (image == 2) {
            // The tick: a short stroke down to the right, then a long one up, three pixels thick.
            const QPoint stroke[] = {{4, 6}, {5, 7}, {6, 8}, {7, 7}, {8, 6}, {9, 5}, {10, 4}};
            for (const QPoint& p : stroke) {
                for (int dy = 0; dy < 3; ++dy) {
                    strip.setPixel(left + p.x(), p.y() + dy, index(qRgb(0, 0, 0)));
                }
            }
        }
    }
    return strip;
}

bool Report(bool ok, const QString& path) {
    if (!ok) {
        std::fprintf(stderr, "draw-pictures: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("draw-pictures: %s\n", qPrintable(path));
    return true;
}

bool SaveBytes(const std::vector<std::uint8_t>& bytes, const QString& path) {
    QFile file(path);
    const auto size = static_cast<qint64>(bytes.size());
    return Report(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                      file.write(reinterpret_cast<const char*>(bytes.data()), size) == size,
                  path);
}

bool Save(const QImage& image, const QString& path) {
    return Report(image.save(path), path);
}

bool SaveText(const QString& text, const QString& path) {
    const QByteArray utf8 = text.toUtf8();
    return SaveBytes(std::vector<std::uint8_t>(utf8.begin(), utf8.end()), path);
}

bool SaveIcons(const QString& folder) {
    for (const int size : kIconSizes) {
        QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
        icon.fill(Qt::transparent);
        {
            QPainter p(&icon);
            p.setRenderHint(QPainter::Antialiasing);
            DrawIcon(p, size);
        }
        if (!Save(icon, folder + QStringLiteral("/icon128-%1.png").arg(size))) {
            return false;
        }
    }
    return SaveText(IconSvg(), folder + QStringLiteral("/icon128.svg"));
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);

    // The logo is drawn at twice its on-screen size (69 x 27 dialog units) for sharp scaling.
    QImage logo(208, 82, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&logo);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        DrawLogo(p, logo.size());
    }
    const bool ok = SaveIcons(folder) && Save(logo, folder + QStringLiteral("/bitmap143.png")) &&
                    SaveBytes(pictures::MakeBusyGif(), folder + QStringLiteral("/gif144.gif")) &&
                    SaveBytes(pictures::MakeReadyGif(), folder + QStringLiteral("/gif145.gif")) &&
                    Save(DrawCheckBoxImages(), folder + QStringLiteral("/bitmap198.png"));
    return ok ? 0 : 1;
}
