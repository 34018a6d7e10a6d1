#pragma once
// Shared by the log pane tests: a shown pane on a white background, waiting with a deadline, and
// byte strings with embedded zeros.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QScrollBar>
#include <string>
#include <string_view>

#include "QtAppFixture.h"
#include "controls/CTermView.h"

namespace termview_test {

// Handles events until condition holds or deadlineMs has passed; returns the condition.
template <class Condition>
bool WaitFor(Condition condition, int deadlineMs = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > deadlineMs) {
            return condition();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

inline std::string Bytes(std::string_view text) {
    return std::string(text);
}

// The text the pane reports, as UTF-16 for comparing with u"" literals.
inline std::u16string U16(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), text.size());
}

// Pixels of image that differ from background.
inline int CountNotBackground(const QImage& image, QColor background) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb bg = background.rgb() | 0xFF000000u;
    int count = 0;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            count += (row[x] | 0xFF000000u) != bg;
        }
    }
    return count;
}

inline int CountColor(const QImage& image, QColor color) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb wanted = color.rgb() | 0xFF000000u;
    int count = 0;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            count += (row[x] | 0xFF000000u) == wanted;
        }
    }
    return count;
}

// A pane as the terminal window sets it up: created in a parent, "Arial" 15, white background.
class PaneFixture : public QtAppFixture {
protected:
    void SetUp() override {
        m_parent.resize(640, 400);
        m_pane.CreateLogPane(QRect(10, 10, 400, 200), &m_parent, 100);
        m_parent.show();
        ASSERT_TRUE(WaitFor([&] { return m_pane.viewport()->isVisible(); }));
    }
    // The writing steps of the receive display, then the frame they asked for.
    void Write(std::string_view bytes) {
        m_pane.SetSelectionToEnd();
        m_pane.AppendText(bytes);
        m_pane.ScrollToBottom();
        m_pane.RepaintNow();
    }
    void WaitForFrame() {
        ASSERT_TRUE(WaitFor([&] { return !m_pane.IsFramePending(); }));
    }

    QWidget m_parent;
    CTermView m_pane;
};

}  // namespace termview_test
