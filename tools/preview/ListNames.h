// The texts under which the settings window lists a row's colour, line type and width, for the
// legend of a table picture. Toolkit-free; the same rules as the row editor's lists.
#pragma once

#include <cstdint>
#include <string>

// The colour list's text at position pos (0..265); a position outside the list gives
// "一覧外(pos)", as the window would show no selection for it.
std::u16string ColourListText(int32_t pos);

// The line-type list's text at position pos (0..50); outside the list as for colours.
std::u16string LineTypeListText(int32_t pos);

// The width as the width box shows it: the number, -1 for the host's current width.
std::u16string WidthText(int32_t wid);
