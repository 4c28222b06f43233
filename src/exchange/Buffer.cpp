// The reply buffer, the writer's attribute state and the reply file.
#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "exchange/CommandText.h"
#include "exchange/JwwGaibu.h"
#include "util/MyFunc.h"

void TJGdata::S_Init() { static_cast<TJwwWriterState&>(*this) = TJwwWriterState(); }

void TJGdata::SendMem(std::u16string_view s) {
    t_Mem.Append(s);
    ++t_MemN;
}

void TJGdata::S_Comment(const std::u16string& s) { SendMem(u"h#" + command_text::OneLine(s)); }

void TJGdata::S_Area() {
    SendMem(u"hn " + FloatToText(AreaX1) + u" " + FloatToText(AreaY1) + u" " + FloatToText(AreaX2) +
            u" " + FloatToText(AreaY2));
}

void TJGdata::StopJwwGaibu() {
    t_MemN = 0;
    t_Mem.Clear();
}

bool TJGdata::SaveTempFile(const std::u16string& fn) {
    bool ok = false;
    try {
        // The buffer holds the lines as the file's bytes: they are written as they are.
        if (t_MemN <= 0) {
            TReplyLines empty;
            empty.Append(u"hq");
            ok = empty.Save(fn, MojiCode);
        } else {
            ok = t_Mem.Save(fn, MojiCode);
        }
    } catch (...) {
        ok = false;
    }
    if (!ok) {
        // The host must never read its own exchange file back as commands.
        if (ExistsFile(fn)) RemoveFile(fn);
    }
    return ok;
}
