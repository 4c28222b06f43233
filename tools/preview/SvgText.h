// Text pieces shared by the two SVG pictures of the preview tool.
#pragma once

#include <cstdint>
#include <string>

// s as UTF-8 with <, >, & and " written as XML entities, for element text and attribute values.
std::string XmlEscape(const std::u16string& s);

// A display colour value (red in the low byte, blue in the third) as "#rrggbb".
std::string RgbHex(int32_t displayValue);
