// The main window's icon is the application icon of the menu entry, at every size drawn for it.

#include <QIcon>

#include "TerminalFixture.h"

using TerminalIconTest = TerminalFixture;

TEST_F(TerminalIconTest, TheWindowShowsTheApplicationIconAtEveryDrawnSize) {
    const QList<QSize> sizes = m_dlg->windowIcon().availableSizes();
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
    }
    EXPECT_EQ(sizes.size(), 8);
}
