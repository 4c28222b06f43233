#include "ListNames.h"

#include <array>

#include "util/MyFunc.h"

namespace {

std::u16string OutOfList(int32_t pos) { return u"一覧外(" + IntToText(pos) + u")"; }

}  // namespace

std::u16string ColourListText(int32_t pos) {
    // Positions 10..25: the sixteen named SXF colours; 18 and 21..25 begin with "S/".
    static const std::array<const char16_t*, 16> kNamedSxf = {
        u"SXF/黒色", u"SXF/赤色", u"SXF/緑色", u"SXF/青色", u"SXF/黄色", u"SXF/紫色",
        u"SXF/水色", u"SXF/白色", u"S/濃紫色", u"SXF/茶色", u"SXF/橙色", u"S/明緑色",
        u"S/明青色", u"S/薄紫色", u"S/明灰色", u"S/暗灰色"};
    if (pos == 0) return u"現在線色";
    if (pos >= 1 && pos <= 8) return u"線色" + IntToText(pos);
    if (pos == 9) return u"補助線色";
    if (pos >= 10 && pos <= 25) return kNamedSxf[static_cast<size_t>(pos - 10)];
    if (pos >= 26 && pos <= 265) return u"SXF-" + IntToText(pos - 9);
    return OutOfList(pos);
}

std::u16string LineTypeListText(int32_t pos) {
    static const std::array<const char16_t*, 10> kBasic = {
        u"現在線種",  u"実線",      u"点線1",     u"点線2",     u"点線3",
        u"一点鎖線1", u"一点鎖線2", u"二点鎖線1", u"二点鎖線2", u"補助線種"};
    // Positions 19..34: the sixteen named SXF line types.
    static const std::array<const char16_t*, 16> kNamedSxf = {
        u"SXF/実線",     u"SXF/破線",   u"跳び破線",     u"一点長鎖線",
        u"二点長鎖線",   u"三点長鎖線", u"点線",         u"一点鎖線",
        u"二点鎖線",     u"一点短鎖線", u"一点二短鎖線", u"二点短鎖線",
        u"二点二短鎖線", u"三点短鎖線", u"三点二短鎖線", u"(予約)"};
    if (pos >= 0 && pos <= 9) return kBasic[static_cast<size_t>(pos)];
    if (pos >= 10 && pos <= 14) return u"ランダム線" + IntToText(pos - 9);
    if (pos >= 15 && pos <= 18) return u"倍長線種" + IntToText(pos - 14);
    if (pos >= 19 && pos <= 34) return kNamedSxf[static_cast<size_t>(pos - 19)];
    if (pos >= 35 && pos <= 50) return u"SXF-" + IntToText(pos - 18);
    return OutOfList(pos);
}

std::u16string WidthText(int32_t wid) { return IntToText(wid); }
