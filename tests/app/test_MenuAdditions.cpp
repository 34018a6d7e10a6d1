// The table that places what the program adds to the design's menus: each row's place found by a
// command of the design's menu, rows with one place in their order, and a row whose command the
// bar lacks adding nothing (on the bar itself: at its end). The main window's own menus as the
// table leaves them are test_TerminalWindow.cpp's.

#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <vector>

#include "app/MenuAdditions.h"
#include "support/QtTestApp.h"

namespace {

constexpr unsigned kExit = 1;
constexpr unsigned kWireless = 2;
constexpr unsigned kAbout = 3;
constexpr unsigned kMissing = 99;

// "File: A, Exit | Tools: Wireless | Info: About": the bar and its menus' items.
QString Layout(const QMenuBar& bar) {
    QStringList menus;
    for (QAction* top : bar.actions()) {
        QStringList items;
        for (QAction* item : top->menu()->actions()) {
            items << (item->isSeparator() ? QStringLiteral("-") : item->text());
        }
        menus << top->text() + QStringLiteral(": ") + items.join(QStringLiteral(", "));
    }
    return menus.join(QStringLiteral(" | "));
}

struct RowCase {
    unsigned command;
    MenuAdditions::Where where;
    const char* added;  // a menu on the bar, or an item and a separator in a menu
};

TEST(MenuAdditionsTest, EachRowGoesWhereItsCommandSaysInTheOrderOfTheTable) {
    testing_support::QtApp();
    using Where = MenuAdditions::Where;
    const struct {
        const char* what;
        std::vector<RowCase> rows;
        const char* layout;
    } cases[] = {
        {"two rows in front of one item",
         {{kExit, Where::BeforeItem, "A"}, {kExit, Where::BeforeItem, "B"}},
         "File: A, -, B, -, Exit | Tools: Wireless | Info: About"},
        {"two rows at the end of a menu",
         {{kWireless, Where::MenuEnd, "A"}, {kWireless, Where::MenuEnd, "B"}},
         "File: Exit | Tools: Wireless, A, -, B, - | Info: About"},
        {"a menu in front of the command's menu",
         {{kAbout, Where::BeforeMenu, "Line"}},
         "File: Exit | Tools: Wireless | Line: Break | Info: About"},
        {"every kind, in the order of the table",
         {{kAbout, Where::BeforeMenu, "Line"},
          {kExit, Where::BeforeItem, "A"},
          {kWireless, Where::MenuEnd, "B"}},
         "File: A, -, Exit | Tools: Wireless, B, - | Line: Break | Info: About"},
        {"a command the bar lacks",
         {{kMissing, Where::BeforeItem, "A"},
          {kMissing, Where::MenuEnd, "B"},
          {kMissing, Where::BeforeMenu, "Line"}},
         "File: Exit | Tools: Wireless | Info: About | Line: Break"},
    };
    for (const auto& c : cases) {
        QMenuBar bar;
        const std::pair<const char*, unsigned> design[] = {
            {"File", kExit}, {"Tools", kWireless}, {"Info", kAbout}};
        const char* const items[] = {"Exit", "Wireless", "About"};
        for (int i = 0; i < 3; ++i) {
            bar.addMenu(QString::fromLatin1(design[i].first))
                ->addAction(QString::fromLatin1(items[i]))
                ->setData(design[i].second);
        }
        std::vector<MenuAdditions::Row> rows;
        for (const RowCase& row : c.rows) {
            const QString added = QString::fromLatin1(row.added);
            rows.push_back({row.command, row.where, [added](const MenuAdditions::Spot& at) {
                                if (!at.menu) {
                                    auto* menu = new QMenu(added, at.bar);
                                    menu->addAction(QStringLiteral("Break"));
                                    at.bar->insertMenu(at.before, menu);
                                    return;
                                }
                                at.menu->insertAction(at.before, new QAction(added, at.menu));
                                at.menu->insertSeparator(at.before);
                            }});
        }
        MenuAdditions::Place(&bar, rows);
        EXPECT_EQ(Layout(bar).toStdString(), c.layout) << c.what;
    }
}

TEST(MenuAdditionsTest, FindsTheItemOfACommandAndItsMenu) {
    testing_support::QtApp();
    QMenuBar bar;
    QMenu* file = bar.addMenu(QStringLiteral("File"));
    file->addSeparator();
    QAction* exit = file->addAction(QStringLiteral("Exit"));
    exit->setData(kExit);
    QMenu* tools = bar.addMenu(QStringLiteral("Tools"));
    QAction* wireless = tools->addAction(QStringLiteral("Wireless"));
    wireless->setData(kWireless);
    EXPECT_EQ(MenuAdditions::Find(&bar, kExit), std::make_pair(file, exit));
    EXPECT_EQ(MenuAdditions::Find(&bar, kWireless), std::make_pair(tools, wireless));
    EXPECT_EQ(MenuAdditions::Find(&bar, kMissing),
              std::make_pair(static_cast<QMenu*>(nullptr), static_cast<QAction*>(nullptr)));
}

}  // namespace
