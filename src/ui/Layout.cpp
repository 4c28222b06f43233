// The layout tables of the settings window and the row editor.
#include "ui/Layout.h"

#include "ui/CapLists.h"
#include "ui/ListTexts.h"

namespace ui {

namespace {

constexpr int kPanel2Height = 41;
constexpr int kLabelMHeight = 16;

// The ten row editors: left 6, tops 64, 88, ... 280, 436 x 24, in TabControl1.
constexpr std::u16string_view kFrameNames[kRowEditorCount] = {
    u"Frame21", u"Frame22", u"Frame23", u"Frame24", u"Frame25",
    u"Frame26", u"Frame27", u"Frame28", u"Frame29", u"Frame210"};

std::vector<ControlSpec> MakeFormLayout() {
    using K = ControlKind;
    std::vector<ControlSpec> v = {
        {u"Label1", K::Label, Area::TabControl1, {4, 28, 0, 0}, kLabel1Caption, kIdLabel1, false},
        {u"Label2",
         K::Label,
         Area::TabControl1,
         {24, 48, 230, 0},
         kLabel2Caption,
         kIdLabel2,
         false},
        {u"Label3", K::Label, Area::TabControl1, {304, 48, 0, 0}, kLabel3Caption, kIdLabel3, false},
        {u"Label4", K::Label, Area::TabControl1, {384, 48, 0, 0}, kLabel4Caption, kIdLabel4, false},
        {u"EditC", K::Edit, Area::TabControl1, {64, 24, 369, 24}, u"", kIdEditC, true},
    };
    for (int i = 0; i < kRowEditorCount; ++i)
        v.push_back({kFrameNames[i],
                     K::Frame,
                     Area::TabControl1,
                     {6, 64 + 24 * i, 436, 24},
                     u"",
                     kIdFrame21 + i,
                     true});
    v.push_back(
        {u"Button1", K::Button, Area::Panel2, {4, 4, 85, 35}, kButton1Caption, kIdButton1, true});
    v.push_back({u"Button2",
                 K::Button,
                 Area::Panel2,
                 {100, 4, 130, 35},
                 kButton2Caption,
                 kIdButton2,
                 true});
    v.push_back(
        {u"TabControl1", K::TabControl, Area::Panel1, {8, 8, 444, 313}, u"", kIdTabControl1, true});
    v.push_back({u"Memo1", K::Memo, Area::Panel1, {458, 8, 199, 313}, u"", kIdMemo1, false});
    v.push_back({u"LabelM",
                 K::Label,
                 Area::Panel1,
                 {0, kClientHeight - kPanel2Height - kLabelMHeight, kClientWidth, kLabelMHeight},
                 u"",
                 kIdLabelM,
                 false});
    return v;
}

std::vector<ControlSpec> MakeFrameLayout() {
    using K = ControlKind;
    return {
        {u"CH1", K::CheckBox, Area::Frame, {0, 4, 17, 17}, u"", kIdCH1, true},
        {u"Edit1", K::Edit, Area::Frame, {16, 0, 49, 24}, u"", kIdEdit1, true},
        {u"Edit2", K::Edit, Area::Frame, {68, 0, 49, 24}, u"", kIdEdit2, true},
        {u"Edit3", K::Edit, Area::Frame, {120, 0, 49, 24}, u"", kIdEdit3, true},
        {u"CH2", K::CheckBox, Area::Frame, {174, 4, 17, 17}, u"", kIdCH2, true},
        {u"CB1", K::DropDownList, Area::Frame, {192, 0, 81, 24}, u"", kIdCB1, true},
        {u"CB2", K::DropDownList, Area::Frame, {272, 0, 97, 24}, u"", kIdCB2, true},
        {u"CB3", K::ComboBox, Area::Frame, {370, 0, 65, 24}, u"", kIdCB3, true},
    };
}

std::vector<ControlSpec> MakePaneLayout() {
    using K = ControlKind;
    constexpr int S = kPaneSideLeft;
    constexpr int W = kPaneSideWidth;
    return {
        {u"PanePicture",
         K::Picture,
         Area::Pane,
         {0, 0, kPaneWidth, 256},
         u"",
         kIdPanePicture,
         false},
        {u"PaneScale", K::Label, Area::Pane, {2, 266, 150, 16}, u"", kIdPaneScale, false},
        {u"LastPath",
         K::CheckBox,
         Area::Pane,
         {180, 264, 120, 20},
         kLastPathCaption,
         kIdLastPath,
         true},
        // The caps of the shown table, copied with it like the rows.
        {u"LabelStartCap",
         K::Label,
         Area::Pane,
         {2, kPaneCapRow.top + 4, 30, 16},
         kStartCapCaption,
         kIdLabelStartCap,
         false},
        {u"StartCap",
         K::DropDownList,
         Area::Pane,
         {34, kPaneCapRow.top, 100, kPaneCapRow.height},
         u"",
         kIdStartCap,
         true},
        {u"LabelEndCap",
         K::Label,
         Area::Pane,
         {152, kPaneCapRow.top + 4, 30, 16},
         kEndCapCaption,
         kIdLabelEndCap,
         false},
        {u"EndCap",
         K::DropDownList,
         Area::Pane,
         {184, kPaneCapRow.top, 100, kPaneCapRow.height},
         u"",
         kIdEndCap,
         true},
        {u"TableList", K::DropDownList, Area::Pane, {S, 0, W, 24}, u"", kIdTableList, true},
        {u"LabelCornerMode",
         K::Label,
         Area::Pane,
         {S, 36, 40, 16},
         kCornerModeCaption,
         kIdLabelCornerMode,
         false},
        {u"CornerMode",
         K::DropDownList,
         Area::Pane,
         {S + 44, 32, W - 44, 24},
         u"",
         kIdCornerMode,
         true},
        {u"LabelCentreR",
         K::Label,
         Area::Pane,
         {S, 64, 40, 16},
         kCentreRCaption,
         kIdLabelCentreR,
         false},
        {u"CentreR", K::Edit, Area::Pane, {S + 44, 60, W - 44, 24}, u"", kIdCentreR, true},
        {u"LabelSampleTurn",
         K::Label,
         Area::Pane,
         {S, 100, 40, 16},
         kSampleTurnCaption,
         kIdLabelSampleTurn,
         false},
        {u"SampleTurn",
         K::DropDownList,
         Area::Pane,
         {S + 44, 96, W - 44, 24},
         u"",
         kIdSampleTurn,
         true},
        {u"LabelFill", K::Label, Area::Pane, {S, 132, 40, 16}, kFillCaption, kIdLabelFill, false},
        {u"Fill", K::DropDownList, Area::Pane, {S + 44, 128, W - 44, 24}, u"", kIdFill, true},
        {u"CopyTable", K::Button, Area::Pane, {S, 168, 73, 28}, kCopyCaption, kIdCopyTable, true},
        {u"PasteTable",
         K::Button,
         Area::Pane,
         {S + 77, 168, 73, 28},
         kPasteCaption,
         kIdPasteTable,
         true},
        {u"ExportTable",
         K::Button,
         Area::Pane,
         {S, 202, 73, 28},
         kExportCaption,
         kIdExportTable,
         true},
        {u"ImportTable",
         K::Button,
         Area::Pane,
         {S + 77, 202, 73, 28},
         kImportCaption,
         kIdImportTable,
         true},
    };
}

}  // namespace

Rect AreaRect(Area area) {
    const Rect panel1{0, 0, kClientWidth, kClientHeight - kPanel2Height};
    switch (area) {
        case Area::Window:
            return {0, 0, kClientWidth, kClientHeight};
        case Area::Panel1:
            return panel1;
        case Area::Panel2:
            return {0, kClientHeight - kPanel2Height, kClientWidth, kPanel2Height};
        case Area::TabControl1:
            return {panel1.left + 8, panel1.top + 8, 444, 313};
        case Area::Pane:
            return {kPaneLeft, kPaneTop, kPaneWidth, kPaneHeight};
        case Area::Frame:
            break;
    }
    return {0, 0, 436, 24};
}

const std::vector<ControlSpec>& FormLayout() {
    static const std::vector<ControlSpec> layout = MakeFormLayout();
    return layout;
}

const std::vector<ControlSpec>& FrameLayout() {
    static const std::vector<ControlSpec> layout = MakeFrameLayout();
    return layout;
}

Rect WindowRect(const ControlSpec& ctl) {
    if (ctl.area == Area::Frame) return ctl.rect;
    const Rect a = AreaRect(ctl.area);
    return {a.left + ctl.rect.left, a.top + ctl.rect.top, ctl.rect.width, ctl.rect.height};
}

const std::vector<ControlSpec>& PaneLayout() {
    static const std::vector<ControlSpec> layout = MakePaneLayout();
    return layout;
}

const ControlSpec* FindControl(std::u16string_view name) {
    for (const auto* list : {&FormLayout(), &FrameLayout(), &PaneLayout()})
        for (const ControlSpec& c : *list)
            if (c.name == name) return &c;
    return nullptr;
}

}  // namespace ui
