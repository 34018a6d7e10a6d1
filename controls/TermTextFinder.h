#pragma once
// What find looks for in a log pane's text, and where it is: the matches of one pattern in a
// TermTextStore, counted without a window, so that tests and the pane's find bar ask the same
// object.
//
// A full pane holds ten million characters, and a pattern of one letter matches millions of
// times, so no match is kept: the finder keeps the number of matches that begin in each of the
// store's blocks (a few kilobytes for a full pane) and looks a match up again where it is needed.
// Counting, finding the next match and telling a match's index each look at the text of at most
// one block beyond what these counts tell.
//
// The store only grows at its end and is emptied as a whole, so counting goes on from where it
// stopped as text arrives (Scan, in slices of the caller's choice), and the owner calls Reset when
// the store is emptied. A match is counted once the text holds all of it.
//
// Matches may overlap ("aa" is found three times in "aaaa"): each position where the pattern
// begins is a match of its own, which keeps the count of a block independent of the blocks
// before it.
//
// Two kinds of pattern:
// - text, found as the pane shows it (line breaks as '\n', time stamps as any other text), with
//   or without the case of letters;
// - bytes, in a pane that shows hex pairs ("0D 0A ", upper case, a blank after each): the field
//   holds hex digits and blanks only, two digits a byte, each blank-separated group of an even
//   count. Bytes are found across the line breaks the line-feed rule puts between pairs, and
//   across a time stamp at the start of a line. A hidden byte ("**") matches no byte.

#include <QString>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "TermTextStore.h"

class TermTextFinder {
public:
    enum class Problem {
        None,
        Empty,      // nothing to find
        OddDigits,  // a hex pane's byte pairs with a digit left over: not searched
    };
    struct Match {
        qsizetype start = -1;
        qsizetype end = -1;
        bool IsValid() const { return start >= 0; }
        bool operator==(const Match&) const = default;
    };

    explicit TermTextFinder(const TermTextStore& store);

    // Sets what is looked for and starts counting again from the beginning of the text. In a
    // hex pane a field of hex digits and blanks only is bytes; anything else is text.
    void SetPattern(const QString& text, bool matchCase, bool hexPane);
    Problem GetProblem() const { return m_problem; }
    bool IsBytes() const { return !m_bytes.empty(); }
    bool IsActive() const { return m_problem == Problem::None; }
    // The store was emptied: nothing counted is there any more.
    void Reset();

    // Counts the matches beginning in the next units of text not looked at yet, about budget of
    // them; true when every match the text holds now is counted.
    bool Scan(qsizetype budget);
    bool IsComplete() const;
    // Matches beginning before this position are counted.
    qsizetype ScannedTo() const { return m_scanned; }
    qsizetype Count() const { return m_count; }

    // The match that begins at position, if one does and it is counted.
    Match MatchAt(qsizetype position) const;
    // Matches counted before the one beginning at start (its index from 0).
    qsizetype IndexOf(qsizetype start) const;
    // The first counted match beginning at or after from; invalid when there is none.
    Match Next(qsizetype from) const;
    // The last counted match beginning before before; invalid when there is none.
    Match Previous(qsizetype before) const;
    // Calls visit(match) for every counted match that overlaps [from, to), in order.
    template <class Visit>
    void ForEachMatch(qsizetype from, qsizetype to, Visit visit) const {
        if (!IsActive()) {
            return;
        }
        to = std::min(to, m_scanned);
        for (qsizetype p = std::max<qsizetype>(0, from - MaxSpan() + 1); p < to; ++p) {
            Match match;
            if (Try(p, &match) == Result::Found && match.end > from) {
                visit(match);
            }
        }
    }

    // Bytes held for the counts.
    std::size_t MemoryBytes() const;

private:
    enum class Result { Found, NotFound, NeedMore };
    Result Try(qsizetype position, Match* match) const;
    Result TryText(qsizetype position, Match* match) const;
    Result TryBytes(qsizetype position, Match* match) const;
    // Whether the unit may begin a match (a cheap test in front of Try).
    bool MayBegin(char16_t unit) const {
        return unit < 256 ? m_first[unit] : Fold(unit) == m_firstFolded;
    }
    char16_t Fold(char16_t unit) const;
    // The most units a match may span.
    qsizetype MaxSpan() const;
    // Matches beginning before this are known with a text of length units.
    qsizetype ScanEnd(qsizetype length) const;
    void ChooseKey();
    static int Rarity(char16_t unit);
    // Whether the unit may be the key's first (which 0) or second unit.
    bool IsKey(int which, char16_t unit) const;
    // The first place in [from, to) of a narrow block's units where the key is; reads units[to]
    // for a pair.
    qsizetype FindKeyIn(const unsigned char* units, qsizetype from, qsizetype to, bool pair) const;
    // Finds the first match beginning in [from, to) of one block.
    Match FirstIn(qsizetype from, qsizetype to) const;
    Match LastIn(qsizetype from, qsizetype to) const;

    const TermTextStore& m_store;
    Problem m_problem = Problem::Empty;
    bool m_bMatchCase = false;
    std::u16string m_text;         // folded unless case matters
    std::vector<uint8_t> m_bytes;  // a byte pattern
    bool m_first[256] = {};        // units (below U+0100) that may begin a match
    char16_t m_firstFolded = 0;
    // The key that counting looks for first: m_keyOffset units into the pattern, one unit or a
    // pair, each as the units below U+0100 it may be (at most two for the fast search, else
    // m_bKeySimple is off) and as folded for wider units.
    qsizetype m_keyOffset = 0;
    bool m_bKeyPair = false;
    bool m_bKeySimple = true;
    bool m_bKeyNarrowNone = false;
    bool m_keyUnits[2][256] = {};
    unsigned char m_keyBytes[2][2] = {};
    char16_t m_keyFolded[2] = {};
    qsizetype m_scanned = 0;
    qsizetype m_count = 0;
    // The length of the text when counting stopped at a match that needed more of it.
    qsizetype m_waitingAt = -1;
    std::vector<uint32_t> m_blockCounts;  // matches beginning in each block, counted so far
};
