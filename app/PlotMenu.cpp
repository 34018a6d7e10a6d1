#include "PlotMenu.h"

#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

PlotMenu::PlotMenu(QMenu* tools, QWidget* mainWindow, RxTapList& taps)
    : m_mainWindow(mainWindow), m_taps(taps) {
    //: Tools menu item that opens the plot window.
    m_item = tools->addAction(tr("Plot"));
    connect(m_item, &QAction::triggered, this, &PlotMenu::Open);
}

PlotMenu::~PlotMenu() {
    // Closed as its user closes it, so that its size and place are kept; then gone at once,
    // while the list it taps is still there.
    if (CPlotWnd* window = m_window) {
        window->close();
        m_taps.Remove(window);
        delete window;
    }
}

void PlotMenu::Open() {
    if (m_window) {
        m_window->show();
        m_window->raise();
        m_window->activateWindow();
        return;
    }
    // A window of its own, not the main window's child: it goes behind the main window and
    // comes in front of it as any other window does.
    m_window = new CPlotWnd(nullptr);
    m_window->SetOpener(m_mainWindow);
    m_window->setAttribute(Qt::WA_DeleteOnClose);
    if (!m_window->RestoreGeometry() && m_mainWindow) {
        // Beside the main window when there is room on its screen, over its right part when not.
        const QRect main = m_mainWindow->frameGeometry();
        QPoint place(main.right() + 1, main.top());
        if (const QScreen* screen = m_mainWindow->screen()) {
            const QRect room = screen->availableGeometry();
            place.setX(
                std::max(room.left(), std::min(place.x(), room.right() - m_window->width())));
            place.setY(
                std::max(room.top(), std::min(place.y(), room.bottom() - m_window->height())));
        }
        m_window->move(place);
    }
    connect(m_window, &CPlotWnd::Closed, this, &PlotMenu::OnClosed);
    m_taps.Add(m_window);
    m_window->show();
}

void PlotMenu::OnClosed() {
    // From its closing on the window hears nothing; it goes away on its own (WA_DeleteOnClose).
    if (CPlotWnd* window = m_window) {
        m_taps.Remove(window);
    }
    m_window = nullptr;
}
