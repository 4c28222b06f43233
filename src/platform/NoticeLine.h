// The one-line form of a notice, shared by both platforms: where no message box is shown (on
// Linux, or on Windows when tests ask for it) the notice is this line on standard error.
#pragma once

#include <string>
#include <string_view>

#include "codec/TextCodec.h"

namespace platform {

// "title: text" as UTF-8 with a line end, the text's line breaks as single blanks.
inline std::string NoticeLine(std::u16string_view title, std::u16string_view text) {
    std::u16string flat;
    for (const char16_t c : text) {
        const bool brk = c == u'\n' || c == u'\r';
        if (!brk)
            flat += c;
        else if (!flat.empty() && flat.back() != u' ')
            flat += u' ';
    }
    return EncodeUtf8(title) + ": " + EncodeUtf8(flat) + "\n";
}

}  // namespace platform
