#pragma once
// The main window's Tools > Plot item and the plot window it opens: one window at a time, beside
// the main window (or where the user left it last), a receive tap of the main window from its
// opening to its closing and no longer, so that a closed plot costs the receive path nothing.
// Choosing the item while the window is open brings it to the front.

#include <QObject>
#include <QPointer>

#include "RxTapList.h"
#include "plot/CPlotWnd.h"

class QAction;
class QMenu;
class QWidget;

class PlotMenu : public QObject {
    Q_OBJECT
public:
    // Adds the item at the end of tools; the window opens beside mainWindow and taps taps. The
    // owner keeps the menu (no parent) and ends it before taps.
    PlotMenu(QMenu* tools, QWidget* mainWindow, RxTapList& taps);
    // The window goes with the menu, before the list it taps.
    ~PlotMenu() override;

    QAction* Item() const { return m_item; }
    // The open window, or null.
    CPlotWnd* Window() const { return m_window; }
    void Open();

private:
    void OnClosed();

    QAction* m_item = nullptr;
    QWidget* m_mainWindow;
    RxTapList& m_taps;
    QPointer<CPlotWnd> m_window;
};
