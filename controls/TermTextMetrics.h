#pragma once
// Character widths of the log pane's font. The pane positions every character itself (selection,
// hit testing, horizontal scrolling on lines of millions of characters), so it needs the advance
// of each character without laying out whole lines: the advance of a character is measured once
// and kept in a table.

#include <QFont>
#include <QHash>
#include <QString>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

class TermTextMetrics {
public:
    TermTextMetrics();
    ~TermTextMetrics();
    TermTextMetrics(const TermTextMetrics&) = delete;
    TermTextMetrics& operator=(const TermTextMetrics&) = delete;

    // Switches to another font; every cached width is forgotten.
    void SetFont(const QFont& font);
    const QFont& Font() const { return m_font; }
    // The small font the names of control symbols are written in.
    const QFont& SymbolFont() const { return m_symbolFont; }

    int LineHeight() const { return m_lineHeight; }
    int Ascent() const { return m_ascent; }
    int SymbolHeight() const { return m_symbolHeight; }
    double AverageCharWidth() const { return m_averageCharWidth; }

    // Advance of one UTF-16 unit that is not a surrogate.
    double Advance(char16_t c) const {
        const float* page = m_pages[c >> 8].get();
        if (page) {
            const float advance = page[c & 0xFF];
            if (advance >= 0) {
                return advance;
            }
        }
        return MeasureUnit(c);
    }
    // The advances of U+0000..U+00FF, all measured: the table that plain text is summed with.
    const float* Latin1Advances() const;
    // The same advances in 64ths of a pixel, or null when one of them is no whole number of
    // 64ths (Qt measures in such units, so that does not happen with its fonts). Sums of these
    // are exact, so summing them as integers gives the very width that adding the floating-point
    // advances one after the other gives - without waiting for each floating-point addition.
    const int32_t* Latin1Sixtyfourths() const {
        return m_bLatin1Measured ? (m_bLatin1Whole ? m_latin1Sixtyfourths.data() : nullptr)
                                 : MeasureLatin1Sixtyfourths();
    }
    // The sums of two of those advances, indexed by the two bytes as they lie in memory (either
    // byte order gives the same sum), or null as above or when a sum would not fit 16 bits
    // (advances of 256 pixels and more). One look-up for two characters halves the look-ups of
    // the sums that every appended character and every wrapped row take.
    const int16_t* Latin1PairSixtyfourths() const {
        return m_bLatin1PairsMade ? (m_latin1Pairs.empty() ? nullptr : m_latin1Pairs.data())
                                  : MakeLatin1Pairs();
    }
    // Units of two bytes from units[i] on, as the pair table indexes them.
    static unsigned PairAt(const unsigned char* units) {
        std::uint16_t pair;
        std::memcpy(&pair, units, sizeof pair);
        return pair;
    }
    // Whether width is a whole number of 64ths of a pixel (and small enough to add 64ths to
    // exactly), so that integer sums can go on from it.
    static bool IsWholeSixtyfourths(double width) {
        const double scaled = width * 64;
        return scaled >= 0 && scaled < 0x1p40 &&
               scaled == static_cast<double>(static_cast<int64_t>(scaled));
    }
    // Advance of a character outside the basic plane (stored as a surrogate pair).
    double AdvanceOfCodePoint(char32_t codePoint) const;

    // Control characters are stored as they were received (a line break as '\n') and shown as
    // symbols: a small framed name ("ESC", "STX") that the pane draws itself, legible and the same
    // on every machine - fonts on a typical Linux desktop carry no control pictures.
    static bool IsSymbol(char16_t c) { return (c < 0x20 && c != u'\n') || c == 0x7F; }
    static QString SymbolName(char16_t c);

private:
    double MeasureUnit(char16_t c) const;
    const int32_t* MeasureLatin1Sixtyfourths() const;
    const int16_t* MakeLatin1Pairs() const;

    QFont m_font;
    QFont m_symbolFont;
    int m_lineHeight = 0;
    int m_ascent = 0;
    int m_symbolHeight = 0;
    double m_averageCharWidth = 0;
    // 256 pages of 256 advances, filled on first use; -1 marks "not measured yet".
    mutable std::array<std::unique_ptr<float[]>, 256> m_pages;
    mutable QHash<char32_t, float> m_astral;
    mutable bool m_bLatin1Measured = false;
    mutable std::array<int32_t, 256> m_latin1Sixtyfourths{};
    mutable bool m_bLatin1Whole = false;
    // 128 KiB, made on first use for the font in use (a pane that only shows a few lines of
    // typed text never needs it).
    mutable std::vector<int16_t> m_latin1Pairs;
    mutable bool m_bLatin1PairsMade = false;
};
