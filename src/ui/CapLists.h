// The two cap lists of the settings window ("始端" for the start, "終端" for the end of the path)
// and the names under which pictures show a table's caps. Free of any toolkit.
#pragma once

#include <string>
#include <vector>

#include "settings/LineTables.h"

namespace ui {

inline constexpr int kCapCount = 3;
inline constexpr char16_t kStartCapCaption[] = u"始端";
inline constexpr char16_t kEndCapCaption[] = u"終端";

// The entries of either list in position order: "なし", "線", "円弧"; a cap's position is its
// value in the files (0, 1, 2).
const std::vector<std::u16string>& CapList();

// The entry a cap shows, and the cap an entry stands for (no selection or any other position:
// none).
int CapPosition(TCapKind cap);
TCapKind CapAtPosition(int pos);
std::u16string CapText(TCapKind cap);

}  // namespace ui
