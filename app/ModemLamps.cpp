/*
 * Paints the modem input lines as a row of lamps and keeps a spoken description in step. SetInputs
 * is the way in: it stores the new state, rewrites the description and asks for a repaint, which
 * reads the stored state. Both outputs walk the same table.
 */
#include "ModemLamps.h"

#include <QPainter>

namespace {

struct Lamp {
    const char* name;
    bool ModemInputs::*line;
};

// The order here is both the order of the lamps from left to right and the order of the words.
constexpr Lamp kLamps[] = {{"CTS", &ModemInputs::cts},
                           {"DSR", &ModemInputs::dsr},
                           {"DCD", &ModemInputs::dcd},
                           {"RI", &ModemInputs::ri}};

}  // namespace

ModemLamps::ModemLamps(QWidget* parent) : QWidget(parent) {
    setAccessibleName(tr("Modem lines"));
    setAccessibleDescription(Describe(m_inputs));
}

QString ModemLamps::Describe(const ModemInputs& inputs) {
    QStringList parts;
    for (const Lamp& lamp : kLamps) {
        //: A modem line's state for screen readers: "CTS on", "DCD off".
        parts.append(inputs.*lamp.line ? tr("%1 on").arg(QLatin1String(lamp.name))
                                       : tr("%1 off").arg(QLatin1String(lamp.name)));
    }
    return parts.join(QStringLiteral(", "));
}

void ModemLamps::SetInputs(const ModemInputs& inputs) {
    // Unchanged inputs cost neither a repaint nor a new description.
    if (inputs == m_inputs) {
        return;
    }
    m_inputs = inputs;
    setAccessibleDescription(Describe(m_inputs));
    update();
}

void ModemLamps::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont small = font();
    // A height of 20 gives 14 pixel letters; below 14 the size stays at 8.
    small.setPixelSize(std::max(8, height() - 6));
    small.setBold(true);
    painter.setFont(small);
    const int count = static_cast<int>(std::size(kLamps));
    // Kept fractional so the lamps fill the whole width. At 120 wide a slot is 30, and the first
    // plate runs from 1 to 29, the second from 31 to 59.
    const qreal slot = static_cast<qreal>(width()) / count;
    for (int i = 0; i < count; ++i) {
        const bool lit = m_inputs.*kLamps[i].line;
        const QRectF plate(i * slot + 1, 1, slot - 2, height() - 2);
        painter.setPen(Qt::NoPen);
        painter.setBrush(lit ? QColor(0x2e, 0xb8, 0x4b) : QColor(0xd0, 0xd0, 0xd0));
        painter.drawRoundedRect(plate, 3, 3);
        painter.setPen(lit ? Qt::white : QColor(0x70, 0x70, 0x70));
        painter.drawText(plate, Qt::AlignCenter, QLatin1String(kLamps[i].name));
    }
}
