// The texts the settings window shows: the three lists of the row editor, the 40 tab texts, the
// captions and the help text. Free of any toolkit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ui {

inline constexpr int kColourCount = 266;
inline constexpr int kLineTypeCount = 51;
inline constexpr int kWidthCount = 26;
inline constexpr int kHelpLineCount = 21;

// The colour list of CB1 in position order ("現在線色" ... "SXF-256").
const std::vector<std::u16string>& ColourList();
// The line-type list of CB2 in position order ("現在線種" ... "SXF-32").
const std::vector<std::u16string>& LineTypeList();
// The width suggestions of CB3, in order ("-1", "0", "10", ...).
const std::vector<std::u16string>& WidthList();

// The texts under which the lists show a row's colour, line type and width, for the legend of
// a table picture: the list's entry at pos; a position outside the list gives "一覧外(pos)", as
// the window would show no selection for it. The width as the width box shows it.
std::u16string ColourListText(int32_t pos);
std::u16string LineTypeListText(int32_t pos);
std::u16string WidthText(int32_t wid);

// The text of tab index k (0..39): "①" ... "⑳", then "21" ... "40".
std::u16string TabText(int k);

// The lines of the help box: each short enough to fit the box beside its scroll bar, and few
// enough to fit its height.
const std::vector<std::u16string>& HelpLines();
// The help lines joined with CR LF, as a multi-line edit box holds them.
std::u16string HelpText();

// Window and control captions.
inline constexpr char16_t kFormCaption[] = u"multiline - 線の表（複線・角丸め）";
inline constexpr char16_t kButton1Caption[] = u"ＯＫ (&Y)";
inline constexpr char16_t kButton2Caption[] = u"キャンセル (&N)";
inline constexpr char16_t kLabel1Caption[] = u"コメント";
inline constexpr char16_t kLabel2Caption[] = u"間隔\u3000\u3000丸めＲ 逆方向R 図寸時ON 色";
inline constexpr char16_t kLabel3Caption[] = u"線種";
inline constexpr char16_t kLabel4Caption[] = u"線幅";
// The preview pane's check box: draw along the last run's points.
inline constexpr char16_t kLastPathCaption[] = u"前回の点列";

// The captions of the pane's column beside the picture.
inline constexpr char16_t kCornerModeCaption[] = u"角";
inline constexpr char16_t kCentreRCaption[] = u"同心R";
inline constexpr char16_t kSampleTurnCaption[] = u"見本";
inline constexpr char16_t kFillCaption[] = u"塗り";
inline constexpr char16_t kCopyCaption[] = u"コピー";
inline constexpr char16_t kPasteCaption[] = u"貼り付け";
inline constexpr char16_t kExportCaption[] = u"書き出し…";
inline constexpr char16_t kImportCaption[] = u"読み込み…";

// The pane's lists beside the picture: how corners are rounded, which way the sample path turns
// first, the fill; and the list of the 40 tables ("① comment").
const std::vector<std::u16string>& CornerModeList();  // "各行のR", "同心"
const std::vector<std::u16string>& SampleTurnList();  // "左折から", "右折から"
// "なし", "線色1" ... "線色9", "任意色…": position p of 1..9 is the host's line colour p.
const std::vector<std::u16string>& FillList();
inline constexpr int kFillRgbPosition = 10;
std::u16string TableListText(int n, const std::u16string& comment);  // table n (1..40)

// LabelM when the program found no settings file: where the example tables are.
inline constexpr char16_t kFreshInstallMessage[] =
    u"設定ファイルがまだありません。例の表は examples\\multiline.dat にあります"
    u"（multiline.exe と同じフォルダへコピーすると使えます）";

}  // namespace ui
