#include "TermTextMetrics.h"

#include <QChar>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace {

// Names of the characters 0x00..0x1F.
const char* const kSymbolNames[] = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
    "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US",
};

// Room around a symbol's name inside its frame, and the gap to its neighbours, in pixels.
constexpr double kSymbolPadding = 2.0;
constexpr double kSymbolGap = 1.0;

}  // namespace

TermTextMetrics::TermTextMetrics() {
    SetFont(QFont());
}

TermTextMetrics::~TermTextMetrics() = default;

void TermTextMetrics::SetFont(const QFont& font) {
    m_font = font;
    // Widths are summed per character, and the painter must put each glyph where that sum says:
    // so no kerning and no shaping of scripts that do not need it (ligatures would merge glyphs).
    m_font.setKerning(false);
    m_font.setStyleStrategy(QFont::PreferNoShaping);

    const QFontMetricsF metrics(m_font);
    m_ascent = static_cast<int>(std::ceil(metrics.ascent()));
    m_lineHeight = std::max(1, m_ascent + static_cast<int>(std::ceil(metrics.descent())));
    m_averageCharWidth = std::max(1.0, metrics.averageCharWidth());

    m_symbolFont = m_font;
    const int symbolPixels = std::max(6, static_cast<int>(std::lround(m_lineHeight * 0.6)));
    m_symbolFont.setPixelSize(symbolPixels);
    const QFontMetricsF symbolMetrics(m_symbolFont);
    const int symbolAscent = static_cast<int>(std::ceil(symbolMetrics.ascent()));
    m_symbolHeight = symbolAscent + static_cast<int>(std::ceil(symbolMetrics.descent()));

    for (auto& page : m_pages) {
        page.reset();
    }
    m_astral.clear();
    m_bLatin1Measured = false;
    m_bLatin1PairsMade = false;
    std::vector<int16_t>().swap(m_latin1Pairs);
}

QString TermTextMetrics::SymbolName(char16_t c) {
    if (!IsSymbol(c)) {
        return QString();
    }
    return QString::fromLatin1(c == 0x7F ? "DEL" : kSymbolNames[c]);
}

double TermTextMetrics::MeasureUnit(char16_t c) const {
    auto& page = m_pages[c >> 8];
    if (!page) {
        page = std::make_unique<float[]>(256);
        std::fill_n(page.get(), 256, -1.0f);
    }
    double advance;
    const QChar ch(c);
    if (IsSymbol(c)) {
        const QFontMetricsF symbolMetrics(m_symbolFont);
        advance =
            symbolMetrics.horizontalAdvance(SymbolName(c)) + 2 * kSymbolPadding + 2 * kSymbolGap;
    } else if (ch.isSurrogate()) {
        // A lone surrogate cannot come from the decoder; give it the width of a replacement mark.
        advance = Advance(0xFFFD);
    } else if (ch.isMark()) {
        // Combining marks sit on the character before them. Measured alone, the shaper would put
        // them on a dotted circle and report that circle's width.
        advance = 0;
    } else {
        // The string form goes through font fallback, so characters missing from the pane's font
        // (U+FFFD, Hangul with "Arial") get the width of the font that will draw them.
        advance = QFontMetricsF(m_font).horizontalAdvance(QString(ch));
    }
    page[c & 0xFF] = static_cast<float>(advance);
    return page[c & 0xFF];
}

const float* TermTextMetrics::Latin1Advances() const {
    if (!m_bLatin1Measured) {
        m_bLatin1Measured = true;
        m_bLatin1Whole = true;
        for (int c = 0; c < 0x100; ++c) {
            const double advance = Advance(static_cast<char16_t>(c));
            // Below 2^24 64ths (a quarter of a million pixels), so that sums of a few advances
            // stay far inside 32 bits.
            m_bLatin1Whole =
                m_bLatin1Whole && IsWholeSixtyfourths(advance) && advance * 64 < (1 << 24);
            m_latin1Sixtyfourths[c] = m_bLatin1Whole ? static_cast<int32_t>(advance * 64) : 0;
        }
    }
    return m_pages[0].get();
}

const int32_t* TermTextMetrics::MeasureLatin1Sixtyfourths() const {
    Latin1Advances();
    return m_bLatin1Whole ? m_latin1Sixtyfourths.data() : nullptr;
}

const int16_t* TermTextMetrics::MakeLatin1Pairs() const {
    m_bLatin1PairsMade = true;
    const int32_t* single = Latin1Sixtyfourths();
    if (single && *std::max_element(single, single + 0x100) <= 0x3FFF) {
        m_latin1Pairs.resize(0x10000);
        for (unsigned first = 0; first < 0x100; ++first) {
            for (unsigned second = 0; second < 0x100; ++second) {
                m_latin1Pairs[first | second << 8] =
                    static_cast<int16_t>(single[first] + single[second]);
            }
        }
    }
    return m_latin1Pairs.empty() ? nullptr : m_latin1Pairs.data();
}

double TermTextMetrics::AdvanceOfCodePoint(char32_t codePoint) const {
    if (codePoint < 0x10000) {
        return Advance(static_cast<char16_t>(codePoint));
    }
    const auto found = m_astral.constFind(codePoint);
    if (found != m_astral.constEnd()) {
        return *found;
    }
    const char32_t text[] = {codePoint};
    const float advance =
        static_cast<float>(QFontMetricsF(m_font).horizontalAdvance(QString::fromUcs4(text, 1)));
    m_astral.insert(codePoint, advance);
    return advance;
}
