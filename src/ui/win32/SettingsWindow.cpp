// The settings window: one window procedure handing each message to a small handler; the
// controls are created from the layout table of ui/Layout.
#include "ui/win32/SettingsWindow.h"

#include <commctrl.h>
#include <commdlg.h>
#include <uxtheme.h>
#include <vssym32.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/Form.h"
#include "platform/platform.h"
#include "settings/TableFile.h"
#include "ui/CapLists.h"
#include "ui/Layout.h"
#include "ui/ListTexts.h"
#include "ui/PanePicture.h"
#include "ui/TableValues.h"
#include "ui/win32/Controls.h"
#include "ui/win32/Frame2.h"
#include "ui/win32/PreviewPane.h"
#include "ui/win32/WindowState.h"
#include "util/MyFunc.h"

namespace {

using ui_win32::W;

const wchar_t kFormClass[] = L"TForm1";
// The window property that names the settings file a window edits, as a tag of its path.
const wchar_t kSettingsFileProp[] = L"MultilineSettingsFile";

const DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
const DWORD kFormExStyle = WS_EX_APPWINDOW | WS_EX_CONTROLPARENT;

// Posted to the window itself: draw the pane again from the controls as they stand. Every change
// of a control asks for it, and the changes of one message (a whole table shown) share one
// redraw.
const UINT kMsgRefreshPane = WM_APP + 2;

// What the window keeps besides its controls; made and freed by the window (WindowProc), from the
// form that CreateWindowExW was handed.
struct TSettingsWindow {
    TForm1& form;
    HWND hwnd = nullptr;
    // The row editors Frame21 ... Frame210, rows[i - 1] for row i; made with the controls.
    std::array<TFrame2*, ui::kRowEditorCount> rows{};
    HWND TabControl1 = nullptr;
    HWND EditC = nullptr;
    HWND Memo1 = nullptr;
    HWND LabelM = nullptr;
    HWND PanePicture = nullptr;
    HWND PaneScale = nullptr;
    HWND LastPath = nullptr;
    HWND StartCap = nullptr;
    HWND EndCap = nullptr;
    HWND TableList = nullptr;
    HWND CornerMode = nullptr;
    HWND CentreR = nullptr;
    HWND SampleTurn = nullptr;
    HWND Fill = nullptr;
    HWND PasteTable = nullptr;
    // The colours behind the fill list: the line colour and the RGB colour of the shown table,
    // kept while another entry is chosen; fillPosition is the entry chosen before the colour
    // dialog, to go back to when it is cancelled.
    int32_t fillColour = 1;
    int32_t fillRgb = 0;
    int fillPosition = 0;
    COLORREF customColours[16] = {};
    // The table the copy button took, for the paste button.
    std::optional<TLineTable> copied;
    // No settings file was there when the window opened: the status line says where the
    // example tables are.
    bool freshInstall = false;
    // OK was refused for a box that holds no number: the status line says so until none is.
    bool okRefused = false;
    // OK could not save the settings file: why, said by the status line until OK is pressed
    // again (but for a box that holds no number, which is what the user is typing).
    std::u16string saveFailure;
    HWND focus = nullptr;  // the control that had the focus when the window was deactivated
    bool refreshPosted = false;
    // The indicated points of the repeat snapshot (slots 0..99), read once when the window
    // opens; empty without a snapshot.
    std::vector<TJwwIndPoint> lastPoints;
    HFONT font = nullptr;
    HBRUSH formBrush = nullptr;
    HBRUSH memoBrush = nullptr;
    HBRUSH wrongBrush = nullptr;
    HBRUSH pageBrush = nullptr;  // the tab control's page without visual styles (not owned)

    TSettingsWindow(HWND window, const CREATESTRUCTW& create)
        : form(*static_cast<TForm1*>(create.lpCreateParams)), hwnd(window) {}
    TSettingsWindow(const TSettingsWindow&) = delete;
    TSettingsWindow& operator=(const TSettingsWindow&) = delete;
    ~TSettingsWindow() {
        if (font != nullptr) ::DeleteObject(font);
        if (formBrush != nullptr) ::DeleteObject(formBrush);
        if (memoBrush != nullptr) ::DeleteObject(memoBrush);
        if (wrongBrush != nullptr) ::DeleteObject(wrongBrush);
    }
};

TSettingsWindow* StateOf(HWND hwnd) { return ui_win32::WindowStateOf<TSettingsWindow>(hwnd); }

// ---- Creation ----

HFONT CreateFormFont() {
    LOGFONTW lf{};
    lf.lfHeight = ui::kFontHeight;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = DEFAULT_QUALITY;
    const std::u16string face = ui::kFontFace;
    face.copy(reinterpret_cast<char16_t*>(lf.lfFaceName), LF_FACESIZE - 1);
    return ::CreateFontIndirectW(&lf);
}

void AddTabs(HWND tab) {
    for (int k = 0; k < ui::kTabCount; ++k) {
        std::u16string text = ui::TabText(k);
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = reinterpret_cast<wchar_t*>(text.data());
        ::SendMessageW(tab, TCM_INSERTITEMW, static_cast<WPARAM>(k),
                       reinterpret_cast<LPARAM>(&item));
    }
    RECT r{};
    ::SendMessageW(tab, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
    ::SendMessageW(tab, TCM_SETITEMSIZE, 0, MAKELPARAM(ui::kTabWidth, r.bottom - r.top));
}

void CreateControls(TSettingsWindow& s) {
    for (const ui::ControlSpec& ctl : ui::FormLayout()) {
        const ui::Rect r = ui::WindowRect(ctl);
        const RECT place{r.left, r.top, r.left + r.width, r.top + r.height};
        if (ctl.kind == ui::ControlKind::Frame) {
            const size_t row = static_cast<size_t>(ctl.id - ui::kIdFrame21);
            TFrame2* frame =
                TFrame2::Create(s.hwnd, ctl.id, std::u16string(ctl.name), place, s.font);
            if (row < s.rows.size()) s.rows[row] = frame;
            continue;
        }
        HWND h = ui_win32::CreateControl(s.hwnd, ctl, place, s.font);
        switch (ctl.id) {
            case ui::kIdTabControl1:
                s.TabControl1 = h;
                AddTabs(h);
                break;
            case ui::kIdEditC:
                s.EditC = h;
                break;
            case ui::kIdMemo1:
                s.Memo1 = h;
                ui_win32::SetText(h, ui::HelpText());
                break;
            case ui::kIdLabelM:
                s.LabelM = h;
                break;
            default:
                break;
        }
    }
    // The pane's controls after the layout's: the Tab key reaches them after the tab control.
    for (const ui::ControlSpec& ctl : ui::PaneLayout()) {
        const ui::Rect r = ui::WindowRect(ctl);
        HWND h = ui_win32::CreateControl(
            s.hwnd, ctl, RECT{r.left, r.top, r.left + r.width, r.top + r.height}, s.font);
        switch (ctl.id) {
            case ui::kIdPanePicture:
                s.PanePicture = h;
                break;
            case ui::kIdPaneScale:
                s.PaneScale = h;
                break;
            case ui::kIdLastPath:
                s.LastPath = h;
                break;
            case ui::kIdStartCap:
                s.StartCap = h;
                ui_win32::FillList(h, ui::CapList());
                break;
            case ui::kIdEndCap:
                s.EndCap = h;
                ui_win32::FillList(h, ui::CapList());
                break;
            case ui::kIdTableList:
                s.TableList = h;
                ::SendMessageW(h, CB_SETDROPPEDWIDTH, 320, 0);
                break;
            case ui::kIdCornerMode:
                s.CornerMode = h;
                ui_win32::FillList(h, ui::CornerModeList());
                break;
            case ui::kIdCentreR:
                s.CentreR = h;
                ui_win32::SwitchImeOff(h);
                break;
            case ui::kIdSampleTurn:
                s.SampleTurn = h;
                ui_win32::FillList(h, ui::SampleTurnList());
                ui_win32::SetSelection(h, 0);
                break;
            case ui::kIdFill:
                s.Fill = h;
                ui_win32::FillList(h, ui::FillList());
                break;
            case ui::kIdPasteTable:
                s.PasteTable = h;
                ::EnableWindow(h, FALSE);  // until a table is copied
                break;
            default:
                break;
        }
    }
    s.pageBrush = ::GetSysColorBrush(COLOR_BTNFACE);
}

// The repeat snapshot's points, read as a mode-4 run reads them (the snapshot's table is not
// wanted, the window's tables stay as they are); the check box "前回の点列" is offered when the
// construction finds at least two base points in them.
void ReadLastPoints(TSettingsWindow& s) {
    TRepeatSnapshot snapshot;
    if (!s.form.ExeFile.empty() && ReadRepeatSnapshot(s.form.PreFile(), s.form, snapshot)) {
        std::vector<TJwwIndPoint> points(kIPointSlots);
        PutSnapshotPoints(snapshot, points);
        if (ui::BasePointCount(points) >= 2) s.lastPoints = std::move(points);
    }
    ui_win32::SetCheck(s.LastPath, false);
    ::EnableWindow(s.LastPath, !s.lastPoints.empty());
}

// The layer group scale that rows in drawing-size millimetres are drawn at: the current layer
// group's scale of the exchange file read at start, as in a run (1 without one).
double PaneScale(const TSettingsWindow& s) {
    if (!s.form.JG) return 1.0;
    const TJGdata& jg = *s.form.JG;
    if (jg.CurLGrp < 0 || static_cast<size_t>(jg.CurLGrp) >= jg.LGrpScale.size()) return 1.0;
    return jg.LGrpScale[static_cast<size_t>(jg.CurLGrp)];
}

// The values of the comment box and the ten row editors as they stand.
ui::TTableValues ShownValues(const TSettingsWindow& s) {
    ui::TTableValues v;
    v.EditC = ui_win32::GetText(s.EditC);
    for (size_t i = 0; i < s.rows.size(); ++i)
        v.rows[i] = s.rows[i] != nullptr ? s.rows[i]->Values() : ui::DataInitValues();
    v.StartCap = ui_win32::GetSelection(s.StartCap);
    v.EndCap = ui_win32::GetSelection(s.EndCap);
    v.CornerMode = ui_win32::GetSelection(s.CornerMode);
    v.CentreR = ui_win32::GetText(s.CentreR);
    v.Fill = ui_win32::GetSelection(s.Fill);
    v.FillColour = s.fillColour;
    v.FillRgb = s.fillRgb;
    return v;
}

int SelectedTable(const TSettingsWindow& s) {
    return static_cast<int>(::SendMessageW(s.TabControl1, TCM_GETCURSEL, 0, 0)) + 1;
}

// The table stored for the selected tab (what a box that holds no number keeps).
const TLineTable& StoredTable(const TSettingsWindow& s) {
    static const TLineTable none;
    const int n = SelectedTable(s);
    return n >= 1 && n <= kTableCount ? s.form.LinTbl[static_cast<size_t>(n)] : none;
}

// While the table is concentric the rows' radius boxes are greyed (their values stay) and the
// centre-line radius box is open; otherwise the other way round.
void UpdateCornerBoxes(TSettingsWindow& s) {
    const bool concentric = ui_win32::GetSelection(s.CornerMode) == 1;
    for (TFrame2* f : s.rows) {
        if (f == nullptr) continue;
        ::EnableWindow(f->Edit2, !concentric);
        ::EnableWindow(f->Edit3, !concentric);
    }
    ::EnableWindow(s.CentreR, concentric);
}

// The controls show these values (a table shown, pasted or imported).
void ShowValues(TSettingsWindow& s, const ui::TTableValues& v) {
    ui_win32::SetText(s.EditC, v.EditC);
    for (size_t i = 0; i < s.rows.size(); ++i)
        if (s.rows[i] != nullptr) s.rows[i]->SetValues(v.rows[i]);
    ui_win32::SetSelection(s.StartCap, v.StartCap);
    ui_win32::SetSelection(s.EndCap, v.EndCap);
    ui_win32::SetSelection(s.CornerMode, v.CornerMode);
    ui_win32::SetText(s.CentreR, v.CentreR);
    ui_win32::SetSelection(s.Fill, v.Fill);
    s.fillColour = v.FillColour;
    s.fillRgb = v.FillRgb;
    s.fillPosition = v.Fill;
    UpdateCornerBoxes(s);
}

// The entries of the table list: each table's number and comment, the shown one's as typed.
void FillTableList(TSettingsWindow& s) {
    std::vector<std::u16string> items;
    const int shown = SelectedTable(s);
    for (int n = 1; n <= kTableCount; ++n)
        items.push_back(ui::TableListText(n, n == shown
                                                 ? ui_win32::GetText(s.EditC)
                                                 : s.form.LinTbl[static_cast<size_t>(n)].Comment));
    ui_win32::FillList(s.TableList, items);
    ui_win32::SetSelection(s.TableList, shown - 1);
}

// What LabelM says for the values shown: a refused OK while a box still holds no number, the
// wrong and out-of-range boxes, an unreadable settings file, or where the example tables are.
std::u16string StatusText(TSettingsWindow& s, const ui::TTableValues& values) {
    if (s.okRefused && ui::FirstWrongBox(values).row >= 0) return ui::RefusedOkMessage(values);
    s.okRefused = false;
    if (!s.saveFailure.empty() && ui::FirstWrongBox(values).row < 0) return s.saveFailure;
    std::u16string message = ui::StatusMessage(values, s.form, s.form.DatFile);
    if (message.empty() && s.freshInstall) message = ui::kFreshInstallMessage;
    return message;
}

// The pane and LabelM from the controls as they stand: the shown table's drawn rows (without
// the rows whose number boxes hold no number), the scale, and the wrong boxes named.
void RefreshPane(TSettingsWindow& s) {
    const ui::TTableValues values = ShownValues(s);
    ui::TPaneInput in;
    in.table = ui::PictureTable(values, StoredTable(s));
    for (size_t i = 0; i < values.rows.size(); ++i)
        in.markedRows[i + 1] = ui::RowMarked(values.rows[i]);
    in.scale = PaneScale(s);
    in.host = s.form.JG.get();
    in.rightFirst = ui_win32::GetSelection(s.SampleTurn) == 1;
    if (ui_win32::GetCheck(s.LastPath)) in.lastPoints = s.lastPoints;
    ui_win32::SetPanePicture(s.PanePicture,
                             ui::BuildPanePicture(in, ui_win32::PaneArea(s.PanePicture)));
    // Texts are set only when they change, so that the labels do not repaint on every key.
    const std::u16string scale = ui::PaneScaleText(in.scale);
    if (ui_win32::GetText(s.PaneScale) != scale) ui_win32::SetText(s.PaneScale, scale);
    const std::u16string message = StatusText(s, values);
    if (ui_win32::GetText(s.LabelM) != message) ui_win32::SetText(s.LabelM, message);
}

void ScheduleRefresh(TSettingsWindow& s) {
    if (s.refreshPosted) return;
    s.refreshPosted = ::PostMessageW(s.hwnd, kMsgRefreshPane, 0, 0) != 0;
}

// The end of the start sequence: DataInit on Frame21 ... Frame210, the tab of table LinN (which
// raises no tab event), then ShowLinTbl(LinN).
void PrepareWindow(TSettingsWindow& s) {
    for (TFrame2* f : s.rows)
        if (f != nullptr) f->DataInit();
    ::SendMessageW(s.TabControl1, TCM_SETCURSEL, static_cast<WPARAM>(s.form.LinN - 1), 0);
    ShowLinTbl(s.hwnd, s.form.LinN);
    s.freshInstall = !s.form.DatFile.empty() && !ExistsFile(s.form.DatFile);
    ReadLastPoints(s);
    RefreshPane(s);
}

// ---- Events ----

void TabControl1Changing(TSettingsWindow& s) { ReadLinTbl(s.hwnd, SelectedTable(s)); }

void TabControl1Change(TSettingsWindow& s) {
    ShowLinTbl(s.hwnd, SelectedTable(s));
    ScheduleRefresh(s);
}

// A table chosen in the table list: as a click on its tab.
void TableListChange(TSettingsWindow& s) {
    const int k = ui_win32::GetSelection(s.TableList);
    if (k < 0 || k >= kTableCount || k == SelectedTable(s) - 1) return;
    TabControl1Changing(s);
    ::SendMessageW(s.TabControl1, TCM_SETCURSEL, static_cast<WPARAM>(k), 0);
    TabControl1Change(s);
}

// The fill list: a line colour is taken at once; "任意色…" asks the colour dialog, and its
// Cancel goes back to the entry chosen before.
void FillChange(TSettingsWindow& s) {
    const int pos = ui_win32::GetSelection(s.Fill);
    if (pos == ui::kFillRgbPosition) {
        CHOOSECOLORW cc{};
        cc.lStructSize = sizeof cc;
        cc.hwndOwner = s.hwnd;
        cc.rgbResult = static_cast<COLORREF>(s.fillRgb);
        cc.lpCustColors = s.customColours;
        cc.Flags = CC_RGBINIT | CC_FULLOPEN;
        if (::ChooseColorW(&cc)) {
            s.fillRgb = static_cast<int32_t>(cc.rgbResult & 0xFFFFFF);
        } else {
            ui_win32::SetSelection(s.Fill, s.fillPosition);
            return;
        }
    } else if (pos >= 1) {
        s.fillColour = pos;
    }
    s.fillPosition = ui_win32::GetSelection(s.Fill);
    ScheduleRefresh(s);
}

void CopyTable(TSettingsWindow& s) {
    s.copied = ui::ValuesToTable(ShownValues(s), StoredTable(s));
    ::EnableWindow(s.PasteTable, TRUE);
}

// The copied table over the shown one: a change like typing, stored by OK, undone by Cancel.
void PasteTable(TSettingsWindow& s) {
    if (!s.copied) return;
    ShowValues(s, ui::TableToValues(*s.copied));
    ScheduleRefresh(s);
}

const wchar_t kTableFilter[] = L"線の表 (*.mltable)\0*.mltable\0すべてのファイル (*.*)\0*.*\0";

// The standard file dialog for a table file; the chosen path, or empty when cancelled.
std::u16string AskTableFile(TSettingsWindow& s, bool save) {
    std::u16string name(32768, u'\0');
    if (save) {
        const std::u16string suggested = u"テーブル" + IntToText(SelectedTable(s)) + u".mltable";
        suggested.copy(name.data(), suggested.size());
    }
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = s.hwnd;
    ofn.lpstrFilter = kTableFilter;
    ofn.lpstrFile = reinterpret_cast<wchar_t*>(name.data());
    ofn.nMaxFile = static_cast<DWORD>(name.size());
    ofn.lpstrDefExt = L"mltable";
    ofn.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
                (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    const BOOL chosen = save ? ::GetSaveFileNameW(&ofn) : ::GetOpenFileNameW(&ofn);
    if (!chosen) return std::u16string();
    name.resize(name.find(u'\0'));
    return name;
}

void Warn(TSettingsWindow& s, const std::u16string& text) {
    const std::u16string caption = ui::kFormCaption;
    ::MessageBoxW(s.hwnd, W(text), W(caption), MB_OK | MB_ICONWARNING);
}

void ExportTable(TSettingsWindow& s) {
    const std::u16string path = AskTableFile(s, true);
    if (path.empty()) return;
    if (!WriteTableFile(path, ui::ValuesToTable(ShownValues(s), StoredTable(s))))
        Warn(s, u"線の表を書き出せませんでした。\r\n" + path);
}

// A table file over the shown table, as a paste; a file that is no table file, or is damaged,
// is refused with what is wrong, and the shown table stays as it was.
void ImportTable(TSettingsWindow& s) {
    const std::u16string path = AskTableFile(s, false);
    if (path.empty()) return;
    const TTableFileResult read = ReadTableFile(path);
    if (!read.ok) {
        Warn(s, u"この線の表は読み込めません：" + read.error + u"\r\n" + path);
        return;
    }
    ShowValues(s, ui::TableToValues(read.table));
    ScheduleRefresh(s);
}

// The control of a box that holds no number, to put the focus on.
HWND WrongBoxControl(const TSettingsWindow& s, const ui::TWrongBox& wrong) {
    if (wrong.row == 0) return s.CentreR;
    const TFrame2* f = s.rows[static_cast<size_t>(wrong.row - 1)];
    if (f == nullptr) return nullptr;
    switch (wrong.box) {
        case ui::NumberBox::Interval:
            return f->Edit1;
        case ui::NumberBox::Radius:
            return f->Edit2;
        case ui::NumberBox::ReverseRadius:
            return f->Edit3;
        case ui::NumberBox::Width:
            break;
    }
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    return ::GetComboBoxInfo(f->CB3, &info) && info.hwndItem != nullptr ? info.hwndItem : f->CB3;
}

// OK with a box that holds no number stores nothing: a beep, the focus on the first such box,
// and the status line says so; the window stays open.
bool RefuseOk(TSettingsWindow& s) {
    const ui::TTableValues values = ShownValues(s);
    const ui::TWrongBox wrong = ui::FirstWrongBox(values);
    if (wrong.row < 0) return false;
    ::MessageBeep(MB_ICONWARNING);
    HWND box = WrongBoxControl(s, wrong);
    if (box != nullptr && ::IsWindowEnabled(box)) {
        ::SetFocus(box);
        ::SendMessageW(box, EM_SETSEL, 0, -1);
    }
    s.okRefused = true;
    ui_win32::SetText(s.LabelM, ui::RefusedOkMessage(values));
    return true;
}

// The window's outer rectangle where it stands, or where it is restored to when minimised.
RECT NormalWindowRect(const TSettingsWindow& s) {
    RECT r{};
    ::GetWindowRect(s.hwnd, &r);
    if (::IsIconic(s.hwnd)) {
        WINDOWPLACEMENT wp{};
        wp.length = sizeof wp;
        if (::GetWindowPlacement(s.hwnd, &wp)) r = wp.rcNormalPosition;
    }
    return r;
}

// OK could not save: the window stays open with every edit, and the status line and a message
// box say why.
void SaveFailed(TSettingsWindow& s, TDatSave why) {
    const std::u16string& path = s.form.DatFile;
    const DWORD attributes = ::GetFileAttributesW(W(path));
    const bool readOnly =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    s.saveFailure = ui::SaveFailedMessage(why, readOnly, path);
    ui_win32::SetText(s.LabelM, s.saveFailure);
    platform::ShowNotice(u"multiline", s.saveFailure);
}

// OK: the shown table read, and the settings saved at once; the window closes only when they
// were saved.
void Button1Click(TSettingsWindow& s) {
    if (RefuseOk(s)) return;
    s.saveFailure.clear();
    const int n = SelectedTable(s);
    if (n >= 1 && n <= kTableCount) s.form.LinN = n;
    ReadLinTbl(s.hwnd, s.form.LinN);
    const RECT r = NormalWindowRect(s);
    const TDatSave saved = s.form.SaveOk(r.left, r.top);
    if (saved != TDatSave::Saved) {
        SaveFailed(s, saved);
        return;
    }
    ::SendMessageW(s.hwnd, WM_CLOSE, 0, 0);
}

void Button2Click(TSettingsWindow& s) {
    s.form.OKflag = false;
    ::SendMessageW(s.hwnd, WM_CLOSE, 0, 0);
}

// The window closes, by any means: the form frees its store (OK has saved the settings already,
// and only then closes the window).
void FormClose(TSettingsWindow& s) {
    const RECT r = NormalWindowRect(s);
    s.form.FormClose(r.left, r.top);
}

// ---- Message handlers ----

LRESULT OnCommand(TSettingsWindow& s, WPARAM wp) {
    const int id = LOWORD(wp);
    if (HIWORD(wp) == CBN_SELCHANGE) {
        // A cap, corner mode or sample turn chosen: the pane shows it at once.
        if (id == ui::kIdCornerMode) UpdateCornerBoxes(s);
        if (id == ui::kIdStartCap || id == ui::kIdEndCap || id == ui::kIdCornerMode ||
            id == ui::kIdSampleTurn)
            ScheduleRefresh(s);
        if (id == ui::kIdFill) FillChange(s);
        if (id == ui::kIdTableList) TableListChange(s);
        return 0;
    }
    if (HIWORD(wp) == CBN_DROPDOWN && id == ui::kIdTableList) FillTableList(s);
    if (HIWORD(wp) == EN_CHANGE && id == ui::kIdCentreR) {
        ::InvalidateRect(s.CentreR, nullptr, TRUE);
        ScheduleRefresh(s);
    }
    if (HIWORD(wp) != BN_CLICKED) return 0;
    switch (id) {
        case ui::kIdButton1:
            Button1Click(s);
            break;
        case ui::kIdButton2:
            Button2Click(s);
            break;
        case ui::kIdLastPath:
            ScheduleRefresh(s);
            break;
        case ui::kIdCopyTable:
            CopyTable(s);
            break;
        case ui::kIdPasteTable:
            PasteTable(s);
            break;
        case ui::kIdExportTable:
            ExportTable(s);
            break;
        case ui::kIdImportTable:
            ImportTable(s);
            break;
        default:
            break;
    }
    return 0;
}

// The centre-line radius box: the warning background while its text is no number.
LRESULT OnCtlColorEdit(TSettingsWindow& s, HWND hwnd, WPARAM wp, LPARAM lp) {
    if (reinterpret_cast<HWND>(lp) == s.CentreR && !ui::CentreRHoldsNumber(ShownValues(s))) {
        ::SetBkColor(reinterpret_cast<HDC>(wp), ui::kWrongBoxColour);
        return reinterpret_cast<LRESULT>(s.wrongBrush);
    }
    return ::DefWindowProcW(hwnd, WM_CTLCOLOREDIT, wp, lp);
}

LRESULT OnNotify(TSettingsWindow& s, const NMHDR& nm) {
    if (nm.hwndFrom != s.TabControl1) return 0;
    if (nm.code == TCN_SELCHANGING) {
        TabControl1Changing(s);
        return FALSE;  // the change is always allowed
    }
    if (nm.code == TCN_SELCHANGE) TabControl1Change(s);
    return 0;
}

LRESULT OnCtlColorStatic(TSettingsWindow& s, HDC dc, HWND control) {
    const int id = ::GetDlgCtrlID(control);
    if (id == ui::kIdMemo1) {
        ::SetBkColor(dc, ui::kMemoColour);
        return reinterpret_cast<LRESULT>(s.memoBrush);
    }
    if (id == ui::kIdLabelM) {
        ::SetBkColor(dc, ui::kFormColour);
        ::SetTextColor(dc, ui::kWrongTextColour);  // LabelM only ever warns
        return reinterpret_cast<LRESULT>(s.formBrush);
    }
    if (id == ui::kIdPaneScale || id == ui::kIdLastPath || id == ui::kIdLabelStartCap ||
        id == ui::kIdLabelEndCap || id == ui::kIdLabelCornerMode || id == ui::kIdLabelCentreR ||
        id == ui::kIdLabelSampleTurn || id == ui::kIdLabelFill || id == ui::kIdCentreR) {
        ::SetBkColor(dc, ui::kFormColour);
        return reinterpret_cast<LRESULT>(s.formBrush);
    }
    // Labels on the tab control: its page behind the text. With visual styles the page is drawn
    // by the theme (clipped to the label); without them it is the face colour.
    if (HTHEME theme = ::GetWindowTheme(s.TabControl1)) {
        RECT page{};
        ::GetClientRect(s.TabControl1, &page);
        ::SendMessageW(s.TabControl1, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
        ::InflateRect(&page, 4, 4);
        ::MapWindowPoints(s.TabControl1, control, reinterpret_cast<POINT*>(&page), 2);
        ::DrawThemeBackground(theme, dc, TABP_PANE, 0, &page, nullptr);
        ::SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH));
    }
    ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
    return reinterpret_cast<LRESULT>(s.pageBrush);
}

// Tab, Shift+Tab and mnemonics of labels move the focus through this message.
LRESULT OnNextDlgCtl(TSettingsWindow& s, WPARAM wp, LPARAM lp) {
    HWND target = nullptr;
    if (LOWORD(lp) != 0) {
        target = reinterpret_cast<HWND>(wp);
    } else {
        // The control that has the focus, seen from the window: a combo box for its edit box.
        HWND from = ::GetFocus();
        while (from != nullptr && ::GetParent(from) != s.hwnd &&
               (::GetWindowLongPtrW(::GetParent(from), GWL_EXSTYLE) & WS_EX_CONTROLPARENT) == 0)
            from = ::GetParent(from);
        target = ::GetNextDlgTabItem(s.hwnd, from, wp != 0);
    }
    if (target == nullptr) return 0;
    ::SetFocus(target);
    if (::SendMessageW(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        ::SendMessageW(target, EM_SETSEL, 0, -1);
    return 0;
}

void OnActivate(TSettingsWindow& s, WPARAM wp) {
    if (LOWORD(wp) == WA_INACTIVE) {
        HWND f = ::GetFocus();
        if (f != nullptr && ::IsChild(s.hwnd, f)) s.focus = f;
        return;
    }
    HWND f = s.focus != nullptr && ::IsWindow(s.focus) ? s.focus : s.EditC;
    if (f != nullptr) ::SetFocus(f);
}

LRESULT FormMessage(TSettingsWindow& s, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_COMMAND:
            return OnCommand(s, wp);
        case WM_NOTIFY:
            return OnNotify(s, *reinterpret_cast<const NMHDR*>(lp));
        case WM_CTLCOLORSTATIC:
            return OnCtlColorStatic(s, reinterpret_cast<HDC>(wp), reinterpret_cast<HWND>(lp));
        case WM_CTLCOLOREDIT:
            return OnCtlColorEdit(s, hwnd, wp, lp);
        case DM_GETDEFID:
            return MAKELRESULT(ui::kIdButton1, DC_HASDEFID);
        case WM_NEXTDLGCTL:
            return OnNextDlgCtl(s, wp, lp);
        case WM_ACTIVATE:
            OnActivate(s, wp);
            return 0;
        case kMsgRowEdited:
            ScheduleRefresh(s);
            return 0;
        case kMsgRefreshPane:
            s.refreshPosted = false;
            if (s.form.JG) RefreshPane(s);
            return 0;
        case WM_DESTROY:
            ::RemovePropW(hwnd, kSettingsFileProp);
            FormClose(s);
            return 0;
        case WM_NCDESTROY:
            ::PostQuitMessage(0);  // the window's state is freed after this
            return 0;
        default:
            break;
    }
    return ::DefWindowProcW(hwnd, msg, wp, lp);
}

HANDLE SettingsFileTag(const std::u16string& datFile) {
    uint32_t h = 2166136261u;  // FNV-1a over the path, letters in upper case
    for (char16_t c : datFile) {
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
        h = (h ^ c) * 16777619u;
    }
    return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(h | 1u));
}

// The settings window of another start that edits the same settings file, restored and brought
// to the front; false when there is none.
bool BringOpenWindowForward(const std::u16string& datFile) {
    struct Search {
        HANDLE tag;
        HWND found;
    } search{SettingsFileTag(datFile), nullptr};
    ::EnumWindows(
        [](HWND h, LPARAM lp) -> BOOL {
            auto* find = reinterpret_cast<Search*>(lp);
            wchar_t cls[16] = {};
            ::GetClassNameW(h, cls, 16);
            if (std::wstring_view(cls) == kFormClass &&
                ::GetPropW(h, kSettingsFileProp) == find->tag)
                find->found = h;
            return find->found == nullptr;
        },
        reinterpret_cast<LPARAM>(&search));
    if (search.found == nullptr) return false;
    if (::IsIconic(search.found)) ::ShowWindow(search.found, SW_RESTORE);
    ::SetForegroundWindow(search.found);
    return true;
}

}  // namespace

bool RegisterSettingsWindowClasses(HINSTANCE instance) {
    static bool done = false;
    if (done) return true;
    INITCOMMONCONTROLSEX icc{};
    icc.dwSize = sizeof icc;
    icc.dwICC = ICC_TAB_CLASSES | ICC_STANDARD_CLASSES;
    ::InitCommonControlsEx(&icc);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ui_win32::WindowProc<TSettingsWindow, FormMessage>;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(1));
    wc.hIconSm = static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                 ::GetSystemMetrics(SM_CXSMICON),
                                                 ::GetSystemMetrics(SM_CYSMICON), 0));
    wc.hbrBackground = ::CreateSolidBrush(ui::kFormColour);
    wc.lpszClassName = kFormClass;
    if (!::RegisterClassExW(&wc) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    if (!TFrame2::Register(instance)) return false;
    if (!ui_win32::RegisterPreviewPane(instance)) return false;
    done = true;
    return true;
}

HWND CreateSettingsWindow(HINSTANCE instance, TForm1& form, int show) {
    if (!RegisterSettingsWindowClasses(instance)) return nullptr;
    RECT outer{0, 0, ui::kWindowClientWidth, ui::kClientHeight};
    ::AdjustWindowRectEx(&outer, kFormStyle, FALSE, kFormExStyle);
    const std::u16string caption = ui::kFormCaption;
    HWND hwnd = ::CreateWindowExW(kFormExStyle, kFormClass, W(caption), kFormStyle, form.Fmx,
                                  form.Fmy, outer.right - outer.left, outer.bottom - outer.top,
                                  nullptr, nullptr, instance, &form);
    TSettingsWindow* s = StateOf(hwnd);
    if (s == nullptr) return nullptr;
    s->font = CreateFormFont();
    s->formBrush = ::CreateSolidBrush(ui::kFormColour);
    s->memoBrush = ::CreateSolidBrush(ui::kMemoColour);
    s->wrongBrush = ::CreateSolidBrush(ui::kWrongBoxColour);
    CreateControls(*s);
    PrepareWindow(*s);
    // The status line names the boxes that hold no number while the user types, what became of
    // a settings file that could not be read, or where the example tables are.
    ui_win32::SetText(s->LabelM, StatusText(*s, ShownValues(*s)));
    ::SetPropW(hwnd, kSettingsFileProp, SettingsFileTag(form.DatFile));
    ::ShowWindow(hwnd, show);
    ::UpdateWindow(hwnd);
    if (::GetForegroundWindow() != hwnd || ::GetFocus() == nullptr) ::SetFocus(s->EditC);
    return hwnd;
}

void DispatchSettingsMessage(HWND window, MSG& msg) {
    if (::IsWindow(window) && ::IsDialogMessageW(window, &msg)) return;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
}

int RunSettingsWindow(HINSTANCE instance, int show, TForm1& form) {
    // One window per settings file: a second start brings the open one to the front.
    if (BringOpenWindowForward(form.DatFile)) {
        form.OKflag = false;
        form.FormClose(form.Fmx, form.Fmy);
        return 0;
    }
    HWND window = CreateSettingsWindow(instance, form, show);
    if (window == nullptr) {
        form.FormClose(form.Fmx, form.Fmy);
        return 1;
    }
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchSettingsMessage(window, msg);
    return 0;
}

TFrame2* FindRowEditor(HWND window, int i) {
    const TSettingsWindow* s = StateOf(window);
    if (s == nullptr || i < 1 || i > ui::kRowEditorCount) return nullptr;
    return s->rows[static_cast<size_t>(i - 1)];
}

void ShowLinTbl(HWND window, int n) {
    TSettingsWindow* s = StateOf(window);
    if (s == nullptr || n < 1 || n > kTableCount) return;
    ShowValues(*s, ui::ShowLinTbl(s->form, n));
    if (s->TableList != nullptr) FillTableList(*s);
}

void ReadLinTbl(HWND window, int n) {
    TSettingsWindow* s = StateOf(window);
    if (s == nullptr || n < 1 || n > kTableCount) return;
    ui::ReadLinTbl(s->form, n, ShownValues(*s));
}
