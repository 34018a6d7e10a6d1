#pragma once
// A dialog resource as a table: the controls in resource (tab) order, positions in dialog units.

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace platform {

enum class ControlKind {
    PushButton,
    DefPushButton,
    CheckBox,     // auto check box
    RadioButton,  // auto radio button; kGroup starts a new group
    GroupBox,
    Text,  // left-aligned static text
    Edit,
    DropList,     // drop-down list combo box; items follow in the template
    DropDown,     // drop-down combo box whose text field is editable; items as DropList
    ListView,     // report-style list view
    Bitmap,       // static picture from a bitmap resource (resourceId)
    Icon,         // static picture from an icon resource (resourceId)
    WhiteRect,    // static white rectangle (placeholders)
    EtchedFrame,  // static etched frame
    GrayRect,     // static grey rectangle (a bar behind other controls)
    GrayFrame,    // static grey frame around a group of controls
};

// Style bits of a control. Only what the program's templates use.
enum ControlStyle : std::uint32_t {
    kNone = 0,
    kHidden = 1u << 0,
    kDisabled = 1u << 1,
    kGroup = 1u << 2,  // first control of a group (radio groups)
    kReadOnly = 1u << 3,
    kCenter = 1u << 4,
    kRight = 1u << 5,
    kNumber = 1u << 6,  // edit accepts digits only when typed
    kMultiLine = 1u << 7,
    kVScroll = 1u << 8,
    kAutoHScroll = 1u << 9,
    kAutoVScroll = 1u << 10,
    kSorted = 1u << 11,
    kNoPrefix = 1u << 12,
    kBorder = 1u << 13,
    kSingleSel = 1u << 14,
    kPushLike = 1u << 15,  // a check box drawn as a push button that stays pressed while checked
};

struct ControlTemplate {
    int id;  // -1 for controls without an id
    ControlKind kind;
    const char* text;  // UTF-8
    int x, y, cx, cy;  // dialog units
    std::uint32_t style = kNone;
    std::vector<const char*> items = {};  // initial items of a drop-down (list)
    int resourceId = 0;                   // picture of a Bitmap or Icon control
};

// Styles of the dialog window itself.
enum DialogStyle : std::uint32_t {
    kDlgNone = 0,
    kDlgSysMenu = 1u << 0,
    kDlgSizingBorder = 1u << 1,
    kDlgMinimizeBox = 1u << 2,
    kDlgMaximizeBox = 1u << 3,
};

class ResourceSource;

// What a screen reader calls a control that has no caption of its own (an edit, a list, a
// picture). A left text of the dialog that says exactly this becomes the control's label.
struct ControlName {
    int id;
    const char* name;  // UTF-8
};

struct DialogTemplate {
    int id;
    const char* caption;
    int cx, cy;  // dialog units
    const char* fontFace;
    int fontPointSize;
    std::uint32_t style;
    int menuId;  // 0 = no menu bar
    std::vector<ControlTemplate> controls;
    const ResourceSource* resources = nullptr;  // the menu and pictures named above; null: none
    std::vector<ControlName> names = {};
};

struct MenuItemTemplate {
    unsigned command;  // 0 = separator
    const char* text;
};

struct PopupTemplate {
    const char* text;
    std::vector<MenuItemTemplate> items;
};

struct MenuTemplate {
    int id;
    std::vector<PopupTemplate> popups;
};

}  // namespace platform
