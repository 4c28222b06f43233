// The legend names are the entries of the settings window's own lists, so that a table picture
// and the window always name a colour or line type alike.
#include "ListNames.h"

#include <vector>

#include "ui/ListTexts.h"
#include "util/MyFunc.h"

namespace {

std::u16string ListText(const std::vector<std::u16string>& list, int32_t pos) {
    if (pos >= 0 && static_cast<size_t>(pos) < list.size()) return list[static_cast<size_t>(pos)];
    return u"一覧外(" + IntToText(pos) + u")";
}

}  // namespace

std::u16string ColourListText(int32_t pos) { return ListText(ui::ColourList(), pos); }

std::u16string LineTypeListText(int32_t pos) { return ListText(ui::LineTypeList(), pos); }

std::u16string WidthText(int32_t wid) { return IntToText(wid); }
