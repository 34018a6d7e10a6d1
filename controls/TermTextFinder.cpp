/*
 * Searches the text of a TermTextStore for a pattern, in portions, and keeps the number of matches
 * that begin in each store block. SetPattern turns the user's text into either folded characters
 * or byte values, picks a short key from them and clears earlier results. Scan then walks the
 * store by that key, tries each candidate in full and moves m_scanned forward; it can be called
 * again as text is added. MatchAt, IndexOf, Next and Previous answer from the part below
 * m_scanned, using the block counts to pass over blocks without matches and testing places again
 * inside the others. Match positions are therefore not stored, just counted.
 */
#include "TermTextFinder.h"

#include <QChar>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace {

// Between two bytes of a match: blanks, line breaks and a time stamp after a break, never more.
constexpr qsizetype kMaxByteGap = 64;

constexpr char16_t kDigitsUpper[] = u"0123456789ABCDEF";
constexpr char16_t kDigitsLower[] = u"0123456789abcdef";

// Gives -1 for a character that is no hex digit, where hextext::HexValue gives 0: SetPattern tells
// digits from other characters by the sign.
int HexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') {
        return u - u'0';
    }
    if (u >= u'a' && u <= u'f') {
        return u - u'a' + 10;
    }
    if (u >= u'A' && u <= u'F') {
        return u - u'A' + 10;
    }
    return -1;
}

// Accepts either case, so a byte pattern matches "1a" as well as "1A" whatever the match-case
// setting. The value indexes the digit tables and must lie in 0 to 15.
bool IsDigitOf(char16_t unit, int value) {
    return unit == kDigitsUpper[value] || unit == kDigitsLower[value];
}

bool IsSeparator(char16_t unit) {
    return unit == u' ' || unit == u'\n';
}

// Case folding of the units a narrow block holds, looked up rather than asked for each unit.
const std::array<char16_t, 256>& Latin1Folding() {
    // Built on first use and kept. The entries are 16 bits wide because a folded unit can leave
    // the Latin-1 range: the micro sign 0xB5 folds to 0x03BC.
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> folded{};
        for (int u = 0; u < 256; ++u) {
            folded[u] = QChar::toCaseFolded(static_cast<char16_t>(u));
        }
        return folded;
    }();
    return table;
}

}  // namespace

TermTextFinder::TermTextFinder(const TermTextStore& store) : m_store(store) {}

// Chooses between two kinds of search. In a hex pane, text made of nothing but hex digits and
// white space, with at least one digit, becomes bytes in m_bytes; other text becomes folded units
// in m_text. At most one of the two is filled, and the other methods tell the kind of search by
// whether m_bytes is empty.
void TermTextFinder::SetPattern(const QString& text, bool matchCase, bool hexPane) {
    m_bMatchCase = matchCase;
    m_text.clear();
    m_bytes.clear();
    std::fill(std::begin(m_first), std::end(m_first), false);
    m_problem = text.isEmpty() ? Problem::Empty : Problem::None;
    const bool hexOnly =
        hexPane &&
        std::all_of(text.begin(), text.end(),
                    [](QChar c) { return c.isSpace() || HexValue(c) >= 0; }) &&
        std::any_of(text.begin(), text.end(), [](QChar c) { return HexValue(c) >= 0; });
    if (hexOnly) {
        // Each blank-separated group must hold whole pairs by itself: "1A 2B0C" gives the bytes
        // 1A, 2B and 0C, while "1A 2" is refused as OddDigits although a pair precedes the 2.
        // Other white space inside a group is taken out before the digits are counted. On refusal
        // the bytes gathered so far are dropped, so that no partial pattern is searched.
        for (const QString& group : text.split(u' ', Qt::SkipEmptyParts)) {
            const QString digits = group.simplified().remove(u' ');
            if (digits.size() % 2 != 0) {
                m_problem = Problem::OddDigits;
                m_bytes.clear();
                break;
            }
            for (qsizetype i = 0; i < digits.size(); i += 2) {
                m_bytes.push_back(
                    static_cast<uint8_t>(HexValue(digits[i]) * 16 + HexValue(digits[i + 1])));
            }
        }
        if (!m_bytes.empty()) {
            // The pane writes upper case; text typed into a hex pane otherwise may be either.
            const int high = m_bytes[0] >> 4;
            m_first[kDigitsUpper[high]] = true;
            m_first[kDigitsLower[high]] = true;
            m_firstFolded = kDigitsUpper[high];
        }
    } else if (m_problem == Problem::None) {
        // The pattern is folded once here, so a comparison later needs to fold just the unit read
        // from the store.
        m_text.resize(static_cast<std::size_t>(text.size()));
        for (qsizetype i = 0; i < text.size(); ++i) {
            m_text[static_cast<std::size_t>(i)] = Fold(text[i].unicode());
        }
        m_firstFolded = m_text[0];
        for (int u = 0; u < 256; ++u) {
            m_first[u] = Fold(static_cast<char16_t>(u)) == m_firstFolded;
        }
    }
    // The key is derived from m_bytes, m_text and the match-case setting, so these must be final
    // by now. The reset drops counts that belonged to the previous pattern.
    ChooseKey();
    Reset();
}

// A higher result means a rarer unit: blanks and digits give 0, 'e' gives 2, punctuation 4, 'z' 27
// and anything from 0x80 on 30. ChooseKey adds the values of two neighbours.
int TermTextFinder::Rarity(char16_t unit) {
    // How seldom a unit comes in a device's log, roughly: letters by their frequency in English
    // text, digits, blanks and punctuation as often as the commonest letters.
    static constexpr char kLetters[] = "etaoinshrdlcumwfgypbvkjxqz";
    if (unit >= 0x80) {
        return 30;
    }
    const char c = static_cast<char>(QChar::toLower(unit));
    // strchr also finds the terminating zero of kLetters, so without the test of c a zero unit
    // would be rated 28, rarer than any letter.
    if (const char* at = std::strchr(kLetters, c); at && c != 0) {
        return static_cast<int>(at - kLetters) + 2;
    }
    if (c == ' ' || (c >= '0' && c <= '9')) {
        return 0;
    }
    return 4;
}

// Prepares what Scan looks for: up to two units in three forms. m_keyUnits is a table for units
// below 256, m_keyFolded serves wider units, and m_keyBytes lists up to two byte values per key
// unit for the vector loops. m_keyOffset is the key's distance from the start of the match.
void TermTextFinder::ChooseKey() {
    // A pair of units is found sixteen places at a time and comes far more seldom than one unit,
    // so few places are tried in full: the rarest pair of neighbours in a text pattern, the two
    // digits of the first byte in a byte pattern.
    std::u16string key;
    m_keyOffset = 0;
    if (!m_bytes.empty()) {
        key = {kDigitsUpper[m_bytes[0] >> 4], kDigitsUpper[m_bytes[0] & 0x0F]};
    } else if (m_text.size() >= 2) {
        int best = -1;
        for (std::size_t k = 0; k + 1 < m_text.size(); ++k) {
            // For "error" the pairs rate er 12, rr 20, ro 15 and or 15, so the key is "rr" at
            // offset 1. The first of equally rare pairs is kept, and starting from -1 lets even a
            // pair rated 0, such as two digits, be chosen.
            const int rarity = Rarity(m_text[k]) + Rarity(m_text[k + 1]);
            if (rarity > best) {
                best = rarity;
                m_keyOffset = static_cast<qsizetype>(k);
            }
        }
        key = m_text.substr(static_cast<std::size_t>(m_keyOffset), 2);
    } else if (!m_text.empty()) {
        key = m_text;
    }
    m_bKeyPair = key.size() == 2;
    m_bKeySimple = true;
    m_bKeyNarrowNone = false;
    for (int which = 0; which < 2; ++which) {
        std::fill(std::begin(m_keyUnits[which]), std::end(m_keyUnits[which]), false);
        m_keyFolded[which] = which < static_cast<int>(key.size()) ? key[which] : 0;
        int variants = 0;
        // Counts the narrow units that stand for this key unit: two for a letter when case is
        // ignored, one for a decimal digit. For a key unit beyond the key's length the loop does
        // not run and the table stays all false.
        for (int u = 0; u < 256 && which < static_cast<int>(key.size()); ++u) {
            const char16_t unit = static_cast<char16_t>(u);
            const bool isKey =
                m_bytes.empty()
                    ? Fold(unit) == key[which]
                    : unit == key[which] || unit == kDigitsLower[HexValue(QChar(key[which]))];
            if (isKey) {
                m_keyUnits[which][u] = true;
                // Further variants are counted but not stored; more than two clear m_bKeySimple,
                // and Scan then goes by the m_keyUnits table instead of m_keyBytes.
                if (variants < 2) {
                    m_keyBytes[which][variants] = static_cast<unsigned char>(u);
                }
                ++variants;
            }
        }
        if (which < static_cast<int>(key.size())) {
            m_bKeyNarrowNone = m_bKeyNarrowNone || variants == 0;
            m_bKeySimple = m_bKeySimple && variants <= 2;
            // The vector loops compare with two values each time. Repeating the single one keeps a
            // value left from an earlier pattern out of the comparison.
            if (variants == 1) {
                m_keyBytes[which][1] = m_keyBytes[which][0];
            }
        }
    }
}

// The next Scan starts at position 0 again. m_scanned, the counts and the waiting mark describe
// one state and have to be cleared together, or matches would be counted twice.
void TermTextFinder::Reset() {
    m_scanned = 0;
    m_count = 0;
    m_waitingAt = -1;
    m_blockCounts.clear();
}

char16_t TermTextFinder::Fold(char16_t unit) const {
    if (m_bMatchCase) {
        return unit;
    }
    return unit < 256 ? Latin1Folding()[unit] : QChar::toCaseFolded(unit);
}

// Upper bound on the length of a match, going by the gap limit that TryBytes enforces: three bytes
// span at most 3 * 2 + 2 * 64 = 134 units. It is at least 1, even without a pattern.
qsizetype TermTextFinder::MaxSpan() const {
    if (!m_bytes.empty()) {
        const auto n = static_cast<qsizetype>(m_bytes.size());
        return 2 * n + (n - 1) * kMaxByteGap;
    }
    return std::max<qsizetype>(1, static_cast<qsizetype>(m_text.size()));
}

// Tests one place in full. Found fills match; NeedMore says that the text agrees as far as it goes
// but ends too early to decide.
TermTextFinder::Result TermTextFinder::Try(qsizetype position, Match* match) const {
    return m_bytes.empty() ? TryText(position, match) : TryBytes(position, match);
}

TermTextFinder::Result TermTextFinder::TryText(qsizetype position, Match* match) const {
    const qsizetype length = m_store.Length();
    const auto n = static_cast<qsizetype>(m_text.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (position + i >= length) {
            return Result::NeedMore;
        }
        if (Fold(m_store.At(position + i)) != m_text[static_cast<std::size_t>(i)]) {
            return Result::NotFound;
        }
    }
    *match = Match{position, position + n};
    return Result::Found;
}

// Matches the pairs with the gaps between them. For the bytes 1A 2B, the text "1A 2B " matches at
// 0 with end 5: the closing blank must be there but is not part of the match.
TermTextFinder::Result TermTextFinder::TryBytes(qsizetype position, Match* match) const {
    const qsizetype length = m_store.Length();
    // A pair begins at the text's start or after a blank or a break, never inside a longer word.
    if (position > 0 && !IsSeparator(m_store.At(position - 1))) {
        return Result::NotFound;
    }
    qsizetype at = position;
    for (std::size_t i = 0; i < m_bytes.size(); ++i) {
        if (i > 0) {
            // at is just past the last pair: on to the next one.
            const qsizetype gapStart = at;
            bool afterBreak = false;
            for (;;) {
                // Tested before reading the store, since both the gap and a time stamp may run up
                // to the end of the text. More text may still complete the match, so this is not a
                // refusal.
                if (at >= length) {
                    return Result::NeedMore;
                }
                if (at - gapStart > kMaxByteGap) {
                    return Result::NotFound;
                }
                const char16_t c = m_store.At(at);
                if (c == u' ') {
                    ++at;
                } else if (c == u'\n') {
                    afterBreak = true;
                    ++at;
                } else if (c == u'[' && afterBreak) {
                    // The time stamp in front of a line: "[hh:mm:ss.mmm] ".
                    afterBreak = false;
                    while (at < length && !IsSeparator(m_store.At(at))) {
                        ++at;
                    }
                } else {
                    break;
                }
            }
        }
        const int digits[2] = {m_bytes[i] >> 4, m_bytes[i] & 0x0F};
        for (int k = 0; k < 2; ++k) {
            if (at + k >= length) {
                return Result::NeedMore;
            }
            if (!IsDigitOf(m_store.At(at + k), digits[k])) {
                return Result::NotFound;
            }
        }
        // Whether the pair stands alone depends on the unit after it, so a pair at the very end of
        // the text cannot be decided yet: "1A" might go on as "1AB".
        if (at + 2 >= length) {
            return Result::NeedMore;
        }
        if (!IsSeparator(m_store.At(at + 2))) {
            return Result::NotFound;
        }
        at += 2;
    }
    *match = Match{position, at};
    return Result::Found;
}

// The end, exclusive, of the places where a match can be tried. With 10 units of text and a
// pattern of 3 it is 8, the last place being 7; with text shorter than the pattern it is 0.
qsizetype TermTextFinder::ScanEnd(qsizetype length) const {
    // A text match needs all of its units; where a byte match ends is known only once it is
    // there, so those are tried up to the end and wait there when the text stops short.
    if (m_bytes.empty()) {
        return std::max<qsizetype>(0, length - static_cast<qsizetype>(m_text.size()) + 1);
    }
    return length;
}

bool TermTextFinder::IsKey(int which, char16_t unit) const {
    if (unit < 256) {
        return m_keyUnits[which][unit];
    }
    // Units from 256 on can match a text pattern alone, since hex digits are all narrow.
    return m_bytes.empty() && Fold(unit) == m_keyFolded[which];
}

namespace {

#if defined(__x86_64__) && defined(__GNUC__)
// Thirty-two places at a time where the processor has AVX2 (asked once, at run time): counting
// runs beside a flood of received text and takes its time from it.
__attribute__((target("avx2"))) qsizetype FindKeyWide(const unsigned char* units, qsizetype from,
                                                      qsizetype to, const unsigned char* x,
                                                      const unsigned char* y, bool pair) {
    const __m256i x0 = _mm256_set1_epi8(static_cast<char>(x[0]));
    const __m256i x1 = _mm256_set1_epi8(static_cast<char>(x[1]));
    const __m256i y0 = _mm256_set1_epi8(static_cast<char>(y[0]));
    const __m256i y1 = _mm256_set1_epi8(static_cast<char>(y[1]));
    // Returns the first hit, or the place where fewer than 32 are left. For a pair the second load
    // reads one unit further, so units[to] must be readable.
    for (; from + 32 <= to; from += 32) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(units + from));
        __m256i hits = _mm256_or_si256(_mm256_cmpeq_epi8(a, x0), _mm256_cmpeq_epi8(a, x1));
        if (pair) {
            const __m256i b =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(units + from + 1));
            // The second load is shifted by one unit, so a bit survives where the first key unit
            // stands at that place and the second right after it. The lowest set bit is the
            // earliest place.
            hits = _mm256_and_si256(
                hits, _mm256_or_si256(_mm256_cmpeq_epi8(b, y0), _mm256_cmpeq_epi8(b, y1)));
        }
        if (const auto bits = static_cast<unsigned>(_mm256_movemask_epi8(hits))) {
            return from + __builtin_ctz(bits);
        }
    }
    return from;
}

// Runs during static initialization, when the processor data may not have been filled in yet,
// hence the explicit init call before the question.
const bool g_bAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
#endif

}  // namespace

// Gives the first place in [from, to) where the key stands, or to when there is none. It compares
// with m_keyBytes and so is exact only for a key with m_bKeySimple set and m_bKeyNarrowNone clear.
// For a pair, units[to] is read as well.
qsizetype TermTextFinder::FindKeyIn(const unsigned char* units, qsizetype from, qsizetype to,
                                    bool pair) const {
    const unsigned char* x = m_keyBytes[0];
    const unsigned char* y = m_keyBytes[1];
#if defined(__x86_64__) && defined(__GNUC__)
    if (g_bAvx2) {
        from = FindKeyWide(units, from, to, x, y, pair);
        // With 32 or more places left, the wide loop can have returned only because of a hit. With
        // fewer, the result may be a hit or just the point where it stopped; the loops below test
        // from that very place and find a hit there again.
        if (from + 32 <= to) {
            return from;
        }
    }
#endif
#ifdef __SSE2__
    // Sixteen places at a time: the key's first unit at i and, for a pair, its second at i + 1.
    const __m128i x0 = _mm_set1_epi8(static_cast<char>(x[0]));
    const __m128i x1 = _mm_set1_epi8(static_cast<char>(x[1]));
    const __m128i y0 = _mm_set1_epi8(static_cast<char>(y[0]));
    const __m128i y1 = _mm_set1_epi8(static_cast<char>(y[1]));
    for (; from + 16 <= to; from += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + from));
        __m128i hits = _mm_or_si128(_mm_cmpeq_epi8(a, x0), _mm_cmpeq_epi8(a, x1));
        if (pair) {
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + from + 1));
            hits = _mm_and_si128(hits, _mm_or_si128(_mm_cmpeq_epi8(b, y0), _mm_cmpeq_epi8(b, y1)));
        }
        if (const int bits = _mm_movemask_epi8(hits)) {
            return from + __builtin_ctz(static_cast<unsigned>(bits));
        }
    }
#endif
    // Takes the places too few for a vector, or all of them where there are no vector
    // instructions.
    for (; from < to; ++from) {
        const unsigned char a = units[from];
        if ((a == x[0] || a == x[1]) &&
            (!pair || units[from + 1] == y[0] || units[from + 1] == y[1])) {
            return from;
        }
    }
    return to;
}

// Tries up to budget further places and returns true when nothing is left to do with the present
// text, false when another call would get further. A budget below 1 counts as 1, so repeated calls
// always advance while places remain.
bool TermTextFinder::Scan(qsizetype budget) {
    if (!IsActive()) {
        return true;
    }
    const qsizetype length = m_store.Length();
    if (m_waitingAt >= 0) {
        // The match that may begin here needed more text than there was; is there more now?
        if (m_waitingAt == length) {
            return true;
        }
        m_waitingAt = -1;
    }
    const qsizetype end = std::min(ScanEnd(length), m_scanned + std::max<qsizetype>(1, budget));
    if (end <= m_scanned) {
        return IsComplete();
    }
    // Rounded up, so a block that is begun has its counter. Growing the table sets new counters to
    // 0 and keeps those of a block scanned in part by earlier calls.
    const auto blocks = static_cast<std::size_t>((end + TermTextStore::kBlockChars - 1) >>
                                                 TermTextStore::kBlockShift);
    if (m_blockCounts.size() < blocks) {
        m_blockCounts.resize(blocks, 0);
    }
    // Candidates are the places of the key (one or two units of the pattern, at m_keyOffset in
    // it), found a block's part at a time; each is then tried whole.
    const bool pair = m_bKeyPair;
    qsizetype stop = -1;
    // Takes the place of the key and works back to where the match would begin; the match is
    // counted in the block of that beginning, even if it runs into the next. Overlapping matches
    // count separately: "aa" is found twice in "aaa". Returns false once the scan has to stop.
    const auto tryAt = [&](qsizetype key) {
        const qsizetype position = key - m_keyOffset;
        Match match;
        const Result result = Try(position, &match);
        if (result == Result::Found) {
            ++m_blockCounts[static_cast<std::size_t>(position >> TermTextStore::kBlockShift)];
            ++m_count;
        } else if (result == Result::NeedMore) {
            stop = position;
        }
        return stop < 0;
    };
    const auto secondIsKey = [&](qsizetype key) {
        // Past the end, the try tells that the match needs more text.
        return !pair || key + 1 >= length || IsKey(1, m_store.At(key + 1));
    };
    // The range is shifted by m_keyOffset so that the match beginnings tried are exactly m_scanned
    // up to end. For a text pattern the shifted end still lies within the text, because ScanEnd
    // leaves room for the whole pattern.
    m_store.ForEachSpan(
        m_scanned + m_keyOffset, end + m_keyOffset,
        [&](const auto* units, qsizetype count, qsizetype first) {
            // Later spans may still be handed over after a stop. Counting in them would count
            // those matches a second time, as the next scan resumes at the stop.
            if (stop >= 0) {
                return;
            }
            if constexpr (sizeof(units[0]) == 1) {
                if (m_bKeyNarrowNone) {
                    return;  // the key has no unit that a byte holds
                }
                if (m_bKeySimple) {
                    // The last place's second unit lies in the next block: looked at on its own.
                    const qsizetype inSpan = pair ? count - 1 : count;
                    for (qsizetype i = FindKeyIn(units, 0, inSpan, pair); i < inSpan;
                         i = FindKeyIn(units, i + 1, inSpan, pair)) {
                        if (!tryAt(first + i)) {
                            return;
                        }
                    }
                    if (pair && count > 0 && IsKey(0, units[count - 1]) &&
                        secondIsKey(first + count - 1)) {
                        tryAt(first + count - 1);
                    }
                    return;
                }
            }
            // Unit by unit, for blocks of wide units and for keys with more than two narrow
            // variants.
            for (qsizetype i = 0; i < count; ++i) {
                if (IsKey(0, units[i]) && secondIsKey(first + i) && !tryAt(first + i)) {
                    return;
                }
            }
        });
    if (stop >= 0) {
        // Goes back to the undecided place rather than to end, so that it is tried again when the
        // text has grown. Matches before it are already counted and lie below m_scanned.
        m_scanned = stop;
        m_waitingAt = length;
        return true;
    }
    m_scanned = end;
    return IsComplete();
}

// Waiting at the present length counts as complete, since only new text can change the outcome.
bool TermTextFinder::IsComplete() const {
    const qsizetype length = m_store.Length();
    return !IsActive() || m_scanned >= ScanEnd(length) || m_waitingAt == length;
}

// Places not scanned yet give an invalid match even if the pattern stands there, which keeps the
// answer in step with the counts.
TermTextFinder::Match TermTextFinder::MatchAt(qsizetype position) const {
    Match match;
    if (!IsActive() || position < 0 || position >= m_scanned || !MayBegin(m_store.At(position)) ||
        Try(position, &match) != Result::Found) {
        return Match();
    }
    return match;
}

// The number of matches that begin before start, which is the zero-based index of a match at
// start. Whole blocks come from the counters and just the block holding start is tested place by
// place: counts of 3 and 2 and one earlier match in the third block give 6.
qsizetype TermTextFinder::IndexOf(qsizetype start) const {
    start = std::clamp<qsizetype>(start, 0, m_scanned);
    const auto block = static_cast<std::size_t>(start >> TermTextStore::kBlockShift);
    qsizetype index = 0;
    for (std::size_t b = 0; b < block && b < m_blockCounts.size(); ++b) {
        index += m_blockCounts[b];
    }
    Match match;
    for (qsizetype p = static_cast<qsizetype>(block) << TermTextStore::kBlockShift; p < start;
         ++p) {
        if (MayBegin(m_store.At(p)) && Try(p, &match) == Result::Found) {
            ++index;
        }
    }
    return index;
}

// from and to limit where a match begins; it may end beyond to.
TermTextFinder::Match TermTextFinder::FirstIn(qsizetype from, qsizetype to) const {
    Match match;
    for (qsizetype p = from; p < to; ++p) {
        if (MayBegin(m_store.At(p)) && Try(p, &match) == Result::Found) {
            return match;
        }
    }
    return Match();
}

TermTextFinder::Match TermTextFinder::LastIn(qsizetype from, qsizetype to) const {
    Match match;
    for (qsizetype p = to - 1; p >= from; --p) {
        if (MayBegin(m_store.At(p)) && Try(p, &match) == Result::Found) {
            return match;
        }
    }
    return Match();
}

// The first match that begins at from or later, within the scanned part. There is no wrap to the
// start of the text.
TermTextFinder::Match TermTextFinder::Next(qsizetype from) const {
    if (!IsActive()) {
        return Match();
    }
    from = std::max<qsizetype>(from, 0);
    constexpr qsizetype kBlock = TermTextStore::kBlockChars;
    for (auto b = static_cast<std::size_t>(from >> TermTextStore::kBlockShift);
         b < m_blockCounts.size(); ++b) {
        const qsizetype blockStart = static_cast<qsizetype>(b) * kBlock;
        // The table can reach beyond m_scanned, because Scan sizes it for its whole portion before
        // an undecided match may set m_scanned back.
        if (blockStart >= m_scanned) {
            break;
        }
        if (m_blockCounts[b] == 0) {
            continue;
        }
        // In the first block the counted matches may all lie before from; the search then goes on
        // to the next block.
        const Match match =
            FirstIn(std::max(from, blockStart), std::min(blockStart + kBlock, m_scanned));
        if (match.IsValid()) {
            return match;
        }
    }
    return Match();
}

// The last match that begins before the given place, which is itself excluded: starting from a
// match's own beginning leads to the one before it.
TermTextFinder::Match TermTextFinder::Previous(qsizetype before) const {
    before = std::min(before, m_scanned);
    if (!IsActive() || before <= 0) {
        return Match();
    }
    constexpr qsizetype kBlock = TermTextStore::kBlockChars;
    // The block number is signed here, so that the loop can count down past block 0 and end.
    for (auto b = static_cast<qsizetype>((before - 1) >> TermTextStore::kBlockShift); b >= 0; --b) {
        if (static_cast<std::size_t>(b) >= m_blockCounts.size() ||
            m_blockCounts[static_cast<std::size_t>(b)] == 0) {
            continue;
        }
        const qsizetype blockStart = b * kBlock;
        const Match match = LastIn(blockStart, std::min(before, blockStart + kBlock));
        if (match.IsValid()) {
            return match;
        }
    }
    return Match();
}

// Goes by capacity rather than size: clearing the block counts in Reset leaves their memory
// reserved.
std::size_t TermTextFinder::MemoryBytes() const {
    return sizeof(*this) + m_blockCounts.capacity() * sizeof(uint32_t) +
           m_text.capacity() * sizeof(char16_t) + m_bytes.capacity();
}
