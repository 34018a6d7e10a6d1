// The resource numbers are the design's and are written out here once more on purpose: the
// templates and the code use only the names of res/resource.h, so a wrong value in the header, a
// control taken out of its place or a wrong name in a template shows up as a difference here.

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "res/DialogTemplates.h"
#include "res/Resources.h"
#include "res/resource.h"
#include "support/QtTestApp.h"

namespace {

using platform::DialogTemplate;

// Compares the dialog templates, menus, strings and pictures with numbers written out by hand.
// Each TemplateCase holds the function that returns a template along with what it should contain,
// and TemplateIds runs once per case. ControlIds and PictureIds reduce a template to plain lists,
// and Commands does the same for a menu, so that one comparison covers values, order and length.
struct TemplateCase {
    const char* name;
    const DialogTemplate& (*dialog)();
    int id;
    int menuId;
    std::vector<int> controlIds;  // in resource (tab) order; -1 for controls without an id
    std::vector<int> pictureIds;  // resources of the picture controls, in order
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TemplateCase. Without it a case would be printed as raw bytes.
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

// A resourceId of 0 marks a control without a picture and is left out. The result is therefore
// shorter than that of ControlIds: the Terminal dialog has 43 controls but gives just {143}.
std::vector<int> PictureIds(const DialogTemplate& dialog) {
    std::vector<int> ids;
    for (const auto& control : dialog.controls) {
        if (control.resourceId != 0) {
            ids.push_back(control.resourceId);
        }
    }
    return ids;
}

// The -1 entries count as well: adding, removing or moving a control without an id shifts the list
// and fails the comparison. A change to a template's control order has to be made here too.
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
    {"TxData", &res::TxDataDialog, 134, 0, {1, 2, 1031, 1042}, {}},
    {"WirelessUart",
     &res::WirelessUartDialog,
     103,
     0,
     {-1,   1060, 1055, 1056, 1025, 1064, 1054, -1,   1101, 1151, 1201, 1251, -1,   1102,
      1152, 1202, 1252, -1,   1103, 1153, 1203, 1253, -1,   1104, 1154, 1204, 1254, -1,
      1105, 1155, 1205, 1255, -1,   1106, 1156, 1206, 1256, -1,   1107, 1207, -1,   1108,
      1157, 1208, 1257, -1,   1109, 1158, 1209, 1258, -1,   1110, 1210, -1,   1111, 1159,
      1211, 1259, -1,   1112, 1160, 1212, 1260, 1058, 1113, 1161, 1213, 1261, -1,   1114,
      1162, 1214, 1262, -1,   1115, 1163, 1215, 1263, -1,   1116, 1164, 1216, 1264, -1,
      1117, 1165, 1217, 1265, -1,   1118, 1166, 1218, 1266, -1,   1119, 1219, -1,   1120,
      1220, -1,   1121, 1221, -1,   1122, 1222, -1,   1123, 1223, -1,   1124, 1224, -1,
      1125, 1225, -1,   1126, 1226, -1,   1127, 1227, -1,   1128, 1228, -1,   1129, 1229,
      -1,   1130, 1230, -1,   1131, 1231, -1,   1132, 1232, -1,   1133, 1233, -1,   1134,
      1167, -1,   2,    -1,   -1,   -1,   -1,   -1,   -1,   -1,   -1},
     {}},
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

// The case name becomes the end of the test's name, as in
// Dialogs/TemplateIds.MatchTheDesignNumbers/Terminal. GoogleTest requires such names to be unique
// and made of letters, digits and underscores, so no spaces in the table's names.
INSTANTIATE_TEST_SUITE_P(Dialogs, TemplateIds, testing::ValuesIn(kTemplates),
                         [](const auto& info) { return std::string(info.param.name); });

std::vector<unsigned> Commands(int menuId) {
    std::vector<unsigned> commands;
    const platform::MenuTemplate* menu = res::FindMenu(menuId);
    // An unknown menu gives an empty list, which shows up as a failed comparison rather than a
    // crash.
    if (menu == nullptr) {
        return commands;
    }
    // The popups are joined into one list in order, so the expected numbers do not show where one
    // popup ends and the next begins.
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
    // The lookups above go by name and would still succeed if a name and its menu moved to another
    // number together; these two lines pin the numbers themselves.
    EXPECT_EQ(IDR_MENU_INRICH, 184);
    EXPECT_EQ(IDR_MENU_TERMINAL, 185);
}

TEST(StringAndPictureIds, LoadUnderTheDesignNumbers) {
    testing_support::QtApp();
    // Loading by the bare number shows that the resource is registered under it; the next line
    // then ties the name to the same text.
    EXPECT_EQ(res::LoadString(101), QStringLiteral("Veltrix Terminal INFO(&A)..."));
    EXPECT_EQ(res::LoadString(IDS_ABOUTBOX), res::LoadString(101));
    EXPECT_FALSE(res::LoadBitmap(143).isNull());
    EXPECT_FALSE(res::LoadIcon(128).isNull());
    EXPECT_EQ(res::LoadBitmap(198).size(), QSize(48, 16));
    // The pictures above are loaded by number only, so the names that other code uses are checked
    // separately.
    EXPECT_EQ(IDB_LOGO, 143);
    EXPECT_EQ(IDB_LIST_HEADER, 198);
    EXPECT_EQ(IDR_MAINFRAME, 128);
}

}  // namespace
