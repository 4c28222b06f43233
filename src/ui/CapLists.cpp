// The texts and positions of the cap lists.
#include "ui/CapLists.h"

namespace ui {

const std::vector<std::u16string>& CapList() {
    static const std::vector<std::u16string> list = {u"なし", u"線", u"円弧"};
    return list;
}

int CapPosition(TCapKind cap) {
    const int pos = static_cast<int>(cap);
    return pos >= 0 && pos < kCapCount ? pos : 0;
}

TCapKind CapAtPosition(int pos) {
    switch (pos) {
        case 1:
            return TCapKind::Line;
        case 2:
            return TCapKind::Arc;
        default:
            return TCapKind::None;
    }
}

std::u16string CapText(TCapKind cap) { return CapList()[static_cast<size_t>(CapPosition(cap))]; }

}  // namespace ui
