// The numbers a user types into the boxes of a row editor. The number forms of the settings
// file stay as they are; a typed text is first brought into them: blanks around the number are
// dropped, and the full-width forms an input method gives for digits, signs, the point and the
// exponent letter count as their ASCII forms, and thousands separators are dropped. A text that is
// still no number is told apart from a real 0, so that the window can show it and keep the field's
// previous value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

// The typed text in the number forms: leading and trailing blanks (U+0020, U+3000, tab)
// dropped; "０"-"９", "＋", "－" (and U+2212 MINUS SIGN), "．", "，", "Ｅ" and "ｅ" as their ASCII
// forms; thousands separators dropped where they stand as drafters write them (a comma before
// each group of exactly three digits of the whole part: "1,500", "12,000.5"). Everything else
// stays as it is ("1,5" stays no number).
std::u16string NormaliseTypedNumber(std::u16string_view text);

// The value of a typed distance (TextToFloat's forms after NormaliseTypedNumber); nothing when
// the text gives no number. An empty box reads 0, as it always has.
std::optional<double> TypedFloat(std::u16string_view text);

// The value of a typed width (TextToInt's forms after NormaliseTypedNumber); nothing when the
// text gives no whole number.
std::optional<int32_t> TypedInt(std::u16string_view text);

}  // namespace ui
