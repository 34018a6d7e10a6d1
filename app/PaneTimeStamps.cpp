#include "PaneTimeStamps.h"

#include <QDateTime>

namespace {

bool IsBreak(char c) {
    return c == '\r' || c == '\n';
}

}  // namespace

void PaneTimeStamps::Stamp(std::string_view text, qint64 timeMs, std::string& out) {
    if (text.empty()) {
        return;
    }
    // A text that begins with a break of its own (the line-feed byte's) needs none more.
    if (m_bAnyBefore && timeMs - m_lastMs >= m_gapMs && !m_bAtLineStart && !IsBreak(text[0])) {
        out += "\r\n";
        m_bAtLineStart = true;
    }
    m_bAnyBefore = true;
    m_lastMs = timeMs;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = at;
        while (end < text.size() && !IsBreak(text[end])) {
            ++end;
        }
        // The stamp goes in front of a line's first character: an empty line has none, so the
        // two characters of a "\r\n", also when they come in two texts, never get one between.
        if (end > at && m_bAtLineStart) {
            AppendStamp(timeMs, out);
        }
        out.append(text.substr(at, end - at));
        if (end == text.size()) {
            m_bAtLineStart = false;
            return;
        }
        out += text[end];
        m_bAtLineStart = true;
        at = end + 1;
    }
}

void PaneTimeStamps::Restart(bool atLineStart) {
    m_bAtLineStart = atLineStart;
    // Stamps turned on in the middle of a line: that line goes on unstamped and unbroken (a
    // break there would be one the data never had), and the next line is the first stamped one.
    // The silence rule counts from the first text after this.
    m_bAnyBefore = false;
    m_lastMs = 0;
}

void PaneTimeStamps::AppendStamp(qint64 timeMs, std::string& out) {
    qint64 second = timeMs / 1000;
    if (second * 1000 > timeMs) {
        --second;
    }
    if (second != m_cachedSecond) {
        m_cachedSecond = second;
        const QByteArray text = QDateTime::fromMSecsSinceEpoch(second * 1000)
                                    .toString(QStringLiteral("HH:mm:ss"))
                                    .toLatin1();
        qstrncpy(m_secondText, text.constData(), sizeof m_secondText);
    }
    const int ms = static_cast<int>(timeMs - second * 1000);
    out += '[';
    out += m_secondText;
    out += '.';
    out += static_cast<char>('0' + ms / 100);
    out += static_cast<char>('0' + ms / 10 % 10);
    out += static_cast<char>('0' + ms % 10);
    out += "] ";
}
