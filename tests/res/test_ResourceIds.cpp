// The resource numbers are the design's and are written out here once more on purpose: the
// templates and the code use only the names of res/resource.h, so a wrong value in the header, a
// control taken out of its place or a wrong name in a template shows up as a difference here.

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/Resources.h"
#include "res/DialogTemplates.h"
#include "res/resource.h"
#include "support/QtTestApp.h"

namespace {

using platform::DialogTemplate;

struct TemplateCase {
    const char* name;
    const DialogTemplate& (*dialog)();
    int id;
    int menuId;
    std::vector<int> controlIds;  // in resource (tab) order; -1 for controls without an id
    std::vector<int> pictureIds;  // resources of the picture controls, in order
};

void PrintTo(const TemplateCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<int> ControlIds(const DialogTemplate& dialog) {
    std::vector<int> ids;
    for (const auto& control : dialog.controls) {
        ids.push_back(control.id);
    }
    return ids;
}

std::vector<int> PictureIds(const DialogTemplate& dialog) {
    std::vector<int> ids;
    for (const auto& control : dialog.controls) {
        if (control.resourceId != 0) {
            ids.push_back(control.resourceId);
        }
    }
    return ids;
}

const TemplateCase kTemplates[] = {
    {"Terminal",
     &res::TerminalDialog,
     102,
     185,
     {1006, 1020, 1028, 1013, 1014, -1,   1036, 1011, -1,   -1,   -1,   -1,   -1,   1022, 1023,
      1024, 1025, 1026, 1021, -1,   -1,   1015, 1016, 1027, -1,   1010, -1,   1031, 1029, -1,
      1030, 1032, 1033, 1034, 1043, 1041, 1035, 1037, 1038, 1039, 1040, 1044, 1059},
     {143}},
    {"PortSettings",
     &res::PortSettingsDialog,
     132,
     0,
     {1006, 2, -1, -1, -1, -1, 1000, 1001, 1003, 1004, 1002, -1, -1, 1038, 1039},
     {}},
    {"About", &res::AboutDialog, 129, 0, {-1, -1, -1, 1, -1, 1040}, {128}},
    // Its controls come with the module configuration window.
    {"WirelessUart", &res::WirelessUartDialog, 103, 0, {}, {}},
};

class TemplateIds : public testing::TestWithParam<TemplateCase> {};

TEST_P(TemplateIds, MatchTheDesignNumbers) {
    const TemplateCase& c = GetParam();
    const DialogTemplate& dialog = c.dialog();
    EXPECT_EQ(dialog.id, c.id);
    EXPECT_EQ(dialog.menuId, c.menuId);
    EXPECT_EQ(ControlIds(dialog), c.controlIds);
    EXPECT_EQ(PictureIds(dialog), c.pictureIds);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, TemplateIds, testing::ValuesIn(kTemplates),
                         [](const auto& info) { return std::string(info.param.name); });

std::vector<unsigned> Commands(int menuId) {
    std::vector<unsigned> commands;
    const platform::MenuTemplate* menu = platform::FindMenu(menuId);
    if (menu == nullptr) {
        return commands;
    }
    for (const auto& popup : menu->popups) {
        for (const auto& item : popup.items) {
            commands.push_back(item.command);
        }
    }
    return commands;
}

TEST(MenuIds, MatchTheDesignNumbers) {
    EXPECT_EQ(Commands(IDR_MENU_INRICH), (std::vector<unsigned>{32798, 32795, 0, 32799}));
    EXPECT_EQ(Commands(IDR_MENU_TERMINAL), (std::vector<unsigned>{57602, 32772, 32771}));
    EXPECT_EQ(IDR_MENU_INRICH, 184);
    EXPECT_EQ(IDR_MENU_TERMINAL, 185);
}

TEST(StringAndPictureIds, LoadUnderTheDesignNumbers) {
    testing_support::QtApp();
    EXPECT_EQ(platform::LoadString(101), QStringLiteral("Veltrix Terminal INFO(&A)..."));
    EXPECT_EQ(platform::LoadString(IDS_ABOUTBOX), platform::LoadString(101));
    EXPECT_FALSE(platform::LoadBitmap(143).isNull());
    EXPECT_FALSE(platform::LoadIcon(128).isNull());
    EXPECT_EQ(IDB_LOGO, 143);
    EXPECT_EQ(IDR_MAINFRAME, 128);
}

}  // namespace
