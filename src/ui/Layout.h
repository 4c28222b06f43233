// The layout of the settings window and of its row editor: every control with its parent, place,
// size, caption and identifier, in the order the window creates them. Free of any toolkit: the
// Win32 layer creates its controls from these tables.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace ui {

enum class ControlKind {
    Label,         // static text
    Edit,          // single-line edit box
    Frame,         // one row editor (TFrame2)
    Button,        // push button
    TabControl,    // the 40 tabs
    Memo,          // read-only multi-line text box
    CheckBox,      // check box without caption
    DropDownList,  // drop-down list without typing
    ComboBox,      // combo box whose text can be typed
    Picture,       // the preview pane's picture (TPreviewPane)
};

// The parent a control's position is given in. Panel1, Panel2 and TabControl1 are areas of the
// window; the row editor's controls are placed in their frame. Pane is the preview pane to the
// right of the layout's client area.
enum class Area { Window, Panel1, Panel2, TabControl1, Frame, Pane };

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct ControlSpec {
    std::u16string_view name;
    ControlKind kind;
    Area area;
    Rect rect;  // relative to area; width or height 0: fits the caption
    std::u16string_view caption;
    int id;        // control identifier
    bool tabStop;  // visited by the Tab key
};

// Window: client area and colours (0x00BBGGRR, as Win32 COLORREF). kClientWidth is the width of
// the layout's client area, which every area and control of the layout table keeps; the window
// grows to the right of it by the preview pane (kWindowClientWidth).
inline constexpr int kClientWidth = 664;
inline constexpr int kClientHeight = 380;
inline constexpr int kPaneLeft = kClientWidth;
inline constexpr int kPaneTop = 8;  // as the tab control and the help box
inline constexpr int kPaneWidth = 300;
inline constexpr int kPaneHeight = 313;
// The pane's column of lists and buttons to the right of its picture (Area::Pane).
inline constexpr int kPaneSideLeft = kPaneWidth + 8;
inline constexpr int kPaneSideWidth = 150;
inline constexpr int kWindowClientWidth =
    kPaneLeft + kPaneSideLeft + kPaneSideWidth + 7;  // the help box's margin
inline constexpr uint32_t kFormColour = 0x00C0DCC0;  // red 192, green 220, blue 192
inline constexpr uint32_t kMemoColour = 0x00F4EBBB;  // red 187, green 235, blue 244
inline constexpr uint32_t kFrameColour = 0x00FFFFFF;
// A number box whose text is no number, and LabelM's text while one is.
inline constexpr uint32_t kWrongBoxColour = 0x00B4C8FF;   // red 255, green 200, blue 180
inline constexpr uint32_t kWrongTextColour = 0x000000B4;  // red 180
inline constexpr int kFontHeight = -13;  // LOGFONT height: character height 13 pixels
inline constexpr char16_t kFontFace[] = u"Tahoma";

inline constexpr int kTabCount = 40;
inline constexpr int kTabWidth = 26;
inline constexpr int kRowEditorCount = 10;

// Control identifiers. Button1 and Button2 are the dialog's OK and Cancel (IDOK, IDCANCEL).
inline constexpr int kIdButton1 = 1;
inline constexpr int kIdButton2 = 2;
inline constexpr int kIdTabControl1 = 100;
inline constexpr int kIdEditC = 101;
inline constexpr int kIdMemo1 = 102;
inline constexpr int kIdLabelM = 103;
inline constexpr int kIdLabel1 = 104;
inline constexpr int kIdLabel2 = 105;
inline constexpr int kIdLabel3 = 106;
inline constexpr int kIdLabel4 = 107;
inline constexpr int kIdFrame21 = 111;  // Frame2i has kIdFrame21 + i - 1
// The preview pane's controls.
inline constexpr int kIdPanePicture = 130;
inline constexpr int kIdPaneScale = 131;
inline constexpr int kIdLastPath = 132;
inline constexpr int kIdLabelStartCap = 133;
inline constexpr int kIdStartCap = 134;
inline constexpr int kIdLabelEndCap = 135;
inline constexpr int kIdEndCap = 136;
inline constexpr int kIdTableList = 137;
inline constexpr int kIdLabelCornerMode = 138;
inline constexpr int kIdCornerMode = 139;
inline constexpr int kIdLabelCentreR = 140;
inline constexpr int kIdCentreR = 141;
inline constexpr int kIdLabelSampleTurn = 142;
inline constexpr int kIdSampleTurn = 143;
inline constexpr int kIdLabelFill = 144;
inline constexpr int kIdFill = 145;
inline constexpr int kIdCopyTable = 146;
inline constexpr int kIdPasteTable = 147;
inline constexpr int kIdExportTable = 148;
inline constexpr int kIdImportTable = 149;

// Identifiers inside a row editor.
inline constexpr int kIdCH1 = 201;
inline constexpr int kIdEdit1 = 202;
inline constexpr int kIdEdit2 = 203;
inline constexpr int kIdEdit3 = 204;
inline constexpr int kIdCH2 = 205;
inline constexpr int kIdCB1 = 206;
inline constexpr int kIdCB2 = 207;
inline constexpr int kIdCB3 = 208;

// The places of the areas in the window's client area.
Rect AreaRect(Area area);

// The controls of the window, in creation order: labels first (they lie on the tab control),
// then the controls in the order the Tab key visits them, then the rest. Frame2i appears once
// per row editor.
const std::vector<ControlSpec>& FormLayout();

// The eight controls of a row editor, in tab order.
const std::vector<ControlSpec>& FrameLayout();

// The controls of the preview pane (Area::Pane), created after the layout's so that the Tab key
// reaches them after the tab control: the picture, the line naming its scale, the check box
// "前回の点列", then the cap lists "始端" and "終端" with their labels; then the column beside the
// picture: the list of the 40 tables, the corner mode with the centre-line radius, the sample
// path's first turn, the fill, and the buttons that copy, paste, export and import the table.
const std::vector<ControlSpec>& PaneLayout();

// The row of the pane below the scale line and the check box that holds the cap lists and their
// labels (Area::Pane): 300 x 24 at 0, 289.
inline constexpr Rect kPaneCapRow{0, 289, kPaneWidth, 24};

// A control's rectangle in the window's client area (for Frame-area controls: in the frame).
Rect WindowRect(const ControlSpec& ctl);

// The layout entry of a control by name (the layout's, the row editor's or the pane's), or
// nullptr.
const ControlSpec* FindControl(std::u16string_view name);

}  // namespace ui
