#pragma once
// Time stamps for a log pane: every line of the pane begins with "[hh:mm:ss.mmm] ", the local
// time its first byte arrived, and bytes that arrive after a silence of at least the gap begin a
// line of their own, so each frame of a request/answer protocol stands alone.
//
// It works on the text the window hands to the pane, and follows the pane's own line rule:
// "\r\n", "\r" and "\n" each end a line, a "\r\n" split across two texts being one break. The
// stamp goes in front of a line's first character, so an empty line carries none. Widget-free;
// the window keeps one per pane.

#include <QtGlobal>
#include <string>
#include <string_view>

class PaneTimeStamps {
public:
    // "[hh:mm:ss.mmm] "
    static constexpr int kStampLength = 15;

    explicit PaneTimeStamps(int gapMs = 100) : m_gapMs(gapMs) {}
    void SetGapMs(int gapMs) { m_gapMs = gapMs; }

    // Appends text, which arrived at timeMs (milliseconds since the epoch), to out with a stamp
    // in front of each line it begins, and a line break first when it comes after a silence.
    void Stamp(std::string_view text, qint64 timeMs, std::string& out);
    // The pane was emptied (atLineStart), or the stamps were turned on with the pane's text
    // ending at a line's start or not: in the middle of a line, that line goes on as it is and
    // the next one is stamped.
    void Restart(bool atLineStart);
    // The most characters Stamp adds for text of length characters.
    static constexpr qsizetype MaxAdded(qsizetype length) {
        return (length + 1) * (kStampLength + 2);
    }

private:
    void AppendStamp(qint64 timeMs, std::string& out);

    int m_gapMs;
    bool m_bAtLineStart = true;  // the next character begins a line and gets a stamp
    qint64 m_lastMs = 0;
    bool m_bAnyBefore = false;
    // Local time is looked up once per second of the clock.
    qint64 m_cachedSecond = -1;
    char m_secondText[16] = {};
};
