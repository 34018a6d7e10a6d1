#pragma once
// The items the program adds to the design's menu bar, placed from one table. A row names a menu
// of the design by a command of its (the menus' titles are translated, their commands are not),
// where in it the addition goes, and what adds it: a new feature adds a row. Rows run in their
// order, so rows with the same place come out in it: each goes in front of the same item, after
// the row before, or at the end, after the row before.
//
// A row whose command the bar does not have adds nothing, except on the bar itself, where it
// goes at the end.

#include <QAction>
#include <functional>
#include <span>

class QMenu;
class QMenuBar;

class MenuAdditions {
public:
    enum class Where {
        BeforeItem,  // in the command's menu, in front of the command's item
        MenuEnd,     // at the end of the command's menu
        BeforeMenu,  // on the menu bar, in front of the command's menu
    };
    // Where a row's addition goes: in front of before (null: at the end) in menu, or on bar
    // when menu is null.
    struct Spot {
        QMenuBar* bar = nullptr;
        QMenu* menu = nullptr;
        QAction* before = nullptr;
    };
    struct Row {
        unsigned command;
        Where where;
        std::function<void(const Spot&)> add;
    };

    static void Place(QMenuBar* bar, std::span<const Row> rows);
    // The item of bar's menus that carries command (QAction::data), and its menu; nulls when
    // none does.
    static std::pair<QMenu*, QAction*> Find(QMenuBar* bar, unsigned command);
};
