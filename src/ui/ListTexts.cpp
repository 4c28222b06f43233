// The list texts, tab texts and help text of the settings window.
#include "ui/ListTexts.h"

#include "util/MyFunc.h"

namespace ui {

namespace {

std::vector<std::u16string> MakeColourList() {
    std::vector<std::u16string> v;
    v.reserve(kColourCount);
    v.push_back(u"現在線色");
    for (int i = 1; i <= 8; ++i) v.push_back(u"線色" + IntToText(i));
    v.push_back(u"補助線色");
    for (const char16_t* s :
         {u"SXF/黒色", u"SXF/赤色", u"SXF/緑色", u"SXF/青色", u"SXF/黄色", u"SXF/紫色", u"SXF/水色",
          u"SXF/白色", u"S/濃紫色", u"SXF/茶色", u"SXF/橙色", u"S/明緑色", u"S/明青色", u"S/薄紫色",
          u"S/明灰色", u"S/暗灰色"})
        v.push_back(s);
    for (int n = 17; n <= 256; ++n) v.push_back(u"SXF-" + IntToText(n));
    return v;
}

std::vector<std::u16string> MakeLineTypeList() {
    std::vector<std::u16string> v;
    v.reserve(kLineTypeCount);
    for (const char16_t* s : {u"現在線種", u"実線", u"点線1", u"点線2", u"点線3", u"一点鎖線1",
                              u"一点鎖線2", u"二点鎖線1", u"二点鎖線2", u"補助線種"})
        v.push_back(s);
    for (int i = 1; i <= 5; ++i) v.push_back(u"ランダム線" + IntToText(i));
    for (int i = 1; i <= 4; ++i) v.push_back(u"倍長線種" + IntToText(i));
    for (const char16_t* s :
         {u"SXF/実線", u"SXF/破線", u"跳び破線", u"一点長鎖線", u"二点長鎖線", u"三点長鎖線",
          u"点線", u"一点鎖線", u"二点鎖線", u"一点短鎖線", u"一点二短鎖線", u"二点短鎖線",
          u"二点二短鎖線", u"三点短鎖線", u"三点二短鎖線", u"(予約)"})
        v.push_back(s);
    for (int n = 17; n <= 32; ++n) v.push_back(u"SXF-" + IntToText(n));
    return v;
}

std::u16string ListText(const std::vector<std::u16string>& list, int32_t pos) {
    if (pos >= 0 && static_cast<size_t>(pos) < list.size()) return list[static_cast<size_t>(pos)];
    return u"一覧外(" + IntToText(pos) + u")";
}

}  // namespace

const std::vector<std::u16string>& ColourList() {
    static const std::vector<std::u16string> list = MakeColourList();
    return list;
}

const std::vector<std::u16string>& LineTypeList() {
    static const std::vector<std::u16string> list = MakeLineTypeList();
    return list;
}

const std::vector<std::u16string>& WidthList() {
    static const std::vector<std::u16string> list = {
        u"-1", u"0",  u"10",  u"20",  u"30",  u"40",  u"50",  u"60",  u"70",
        u"80", u"90", u"100", u"120", u"150", u"200", u"250", u"300", u"13",
        u"18", u"25", u"35",  u"50",  u"70",  u"100", u"140", u"200"};
    return list;
}

std::u16string ColourListText(int32_t pos) { return ListText(ColourList(), pos); }

std::u16string LineTypeListText(int32_t pos) { return ListText(LineTypeList(), pos); }

std::u16string WidthText(int32_t wid) { return IntToText(wid); }

std::u16string TabText(int k) {
    if (k < 0 || k >= 40) return std::u16string();
    if (k < 20) return std::u16string(1, static_cast<char16_t>(0x2460 + k));
    return IntToText(k + 1);
}

const std::vector<std::u16string>& HelpLines() {
    static const std::vector<std::u16string> lines = {
        u"◆チェックした行を作図",       u"\u3000（10本まで同時に）",
        u"◆間隔：基準線から左が正",     u"\u3000通常は実寸mm、図寸に",
        u"\u3000チェックで図寸mm",      u"◆丸めＲ：最初の角と同じ",
        u"\u3000向きの角の半径",        u"◆逆方向Ｒ：反対向きの角",
        u"\u3000の半径（0は角のまま）", u"◆同心：全行が一つの中心",
        u"\u3000の円弧。左折はR－間隔", u"\u3000右折はR＋間隔",
        u"◆線幅－1：現在の線幅",        u"\u3000（0～30000）",
        u"◆始端・終端：開いた端を",     u"\u3000線か円弧で閉じる",
        u"◆前回の点列：前回の点で",     u"\u3000見本を描く",
        u"◆現在のレイヤグループ・",     u"\u3000レイヤに作図します",
        u"◆ブロック内は処理不可",
    };
    return lines;
}

const std::vector<std::u16string>& CornerModeList() {
    static const std::vector<std::u16string> list = {u"各行のR", u"同心"};
    return list;
}

const std::vector<std::u16string>& SampleTurnList() {
    static const std::vector<std::u16string> list = {u"左折から", u"右折から"};
    return list;
}

const std::vector<std::u16string>& FillList() {
    static const std::vector<std::u16string> list = [] {
        std::vector<std::u16string> v = {u"なし"};
        for (int c = 1; c <= 9; ++c) v.push_back(u"線色" + IntToText(c));
        v.push_back(u"任意色…");
        return v;
    }();
    return list;
}

std::u16string TableListText(int n, const std::u16string& comment) {
    std::u16string s = TabText(n - 1);
    if (!comment.empty()) s += u"  " + comment;
    return s;
}

std::u16string HelpText() {
    std::u16string s;
    const auto& lines = HelpLines();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) s += u"\r\n";
        s += lines[i];
    }
    return s;
}

}  // namespace ui
