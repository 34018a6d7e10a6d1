// The main window's side of the plot: Tools > Plot opens the window, which from then on gets
// every received block through the receive path, beside the RX pane, and nothing once it is
// closed; a second Plot brings the open window forward instead of a second one. The plot's own
// behaviour is in tests/plot.

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <cmath>

#include "TerminalFixture.h"
#include "plot/CPlotWnd.h"

using testing_support::WaitUntil;

using TerminalPlotTest = TerminalFixture;

namespace {

QMenu* ToolsMenu(CTerminalDlg& dlg) {
    for (QAction* top : dlg.MenuBar()->actions()) {
        QMenu* menu = top->menu();
        for (QAction* item : menu ? menu->actions() : QList<QAction*>()) {
            if (item->data().toUInt() == ID_TOOLS_WIRELESS_UART) {
                return menu;
            }
        }
    }
    return nullptr;
}

QList<CPlotWnd*> PlotWindows() {
    QList<CPlotWnd*> found;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* plot = qobject_cast<CPlotWnd*>(window); plot && plot->isVisible()) {
            found.append(plot);
        }
    }
    return found;
}

QByteArray Waves(int first, int last) {
    QByteArray text;
    for (int i = first; i < last; ++i) {
        text += QStringLiteral("sin:%1 sq:%2\n")
                    .arg(std::sin(i * 0.1), 0, 'f', 4)
                    .arg((i / 10) % 2 ? 1 : 0)
                    .toLatin1();
    }
    return text;
}

}  // namespace

TEST_F(TerminalPlotTest, ToolsPlotGetsTheReceivedLinesWhileOpen) {
    QMenu* tools = ToolsMenu(*m_dlg);
    ASSERT_NE(tools, nullptr);
    QAction* plotItem = tools->actions().back();
    ASSERT_EQ(plotItem->text(), "Plot");
    plotItem->trigger();
    ASSERT_EQ(PlotWindows().size(), 1);
    QPointer<CPlotWnd> plot = PlotWindows().front();
    plotItem->trigger();  // brings it forward, opens no second one
    EXPECT_EQ(PlotWindows().size(), 1);

    ConnectToPty();
    const QByteArray sent = Waves(0, 500);
    ASSERT_TRUE(m_pty.WriteAll(sent));
    ASSERT_TRUE(WaitUntil([&] { return plot->Samples().End() == 500; }));
    ASSERT_EQ(plot->Samples().SeriesCount(), 2);
    for (std::uint64_t i = 0; i < 500; ++i) {
        ASSERT_EQ(plot->Samples().Series(0).At(i), std::round(std::sin(i * 0.1) * 1e4) / 1e4) << i;
    }
    // The pane shows the same bytes as ever.
    ASSERT_TRUE(WaitUntil([&] { return State().m_rxView.TextLength() >= sent.size(); }));

    // Closed, it hears nothing more and goes; opened again it starts with what comes then.
    plot->close();
    ASSERT_TRUE(WaitUntil([&] { return plot.isNull(); }));
    Receive(Waves(500, 520));
    plotItem->trigger();
    ASSERT_EQ(PlotWindows().size(), 1);
    plot = PlotWindows().front();
    EXPECT_EQ(plot->Samples().End(), 0u);
    ASSERT_TRUE(m_pty.WriteAll("sin:0.5 sq:1\r\n"));
    ASSERT_TRUE(WaitUntil([&] { return plot->Samples().End() == 1; }));
    EXPECT_EQ(plot->Samples().LastValue(0), 0.5);
}

TEST_F(TerminalPlotTest, AnOpenPlotGoesWithTheMainWindow) {
    ToolsMenu(*m_dlg)->actions().back()->trigger();
    const QPointer<CPlotWnd> plot = PlotWindows().front();
    m_dlg->DestroyWindow();
    m_dlg.reset();
    EXPECT_TRUE(plot.isNull());
}
