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
        u"◆項目の最初のチェックは",
        u"\u3000作図するか否かを指定",
        u"\u3000線10本まで同時作図可能",
        u"\u3000チェックが１つもない場合",
        u"\u3000作図されません",
        u"◆間隔値は基準線からの",
        u"\u3000距離で、通常実寸mm",
        u"\u3000図寸mmで入力する場合",
        u"\u3000にはその項目にチェック",
        u"\u3000重複線にならないよう",
        u"\u3000注意して下さい",
        u"◆現在のレイヤグループ",
        u"\u3000・レイヤに作図します",
        u"◆線幅に-1を指定すると",
        u"\u3000現在の線幅指示",
        u"\u30000～30000まで指示可能",
        u"\u3000但し外部変形では",
        u"\u3000最大5000の様子です",
        u"\u3000",
        u"◆ブロック図形内のもの",
        u"\u3000は処理出来ませんので",
        u"\u3000御注意下さい。",
        u"\u3000ブロック編集内で行う",
        u"\u3000場合には、本ソフトを",
        u"\u3000Jw_cadのインストール・",
        u"\u3000フォルダに配置して",
        u"\u3000実行を行う必要がある",
        u"\u3000場合があります。",
    };
    return lines;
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
