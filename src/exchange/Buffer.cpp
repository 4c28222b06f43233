// The reply buffer, the writer's attribute state and the reply file.
#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "exchange/CommandText.h"
#include "exchange/JwwGaibu.h"
#include "util/LineFile.h"
#include "util/MyFunc.h"

void TJGdata::S_Init() { static_cast<TJwwWriterState&>(*this) = TJwwWriterState(); }

void TJGdata::SendMem(const std::u16string& s) { GrowAppend(t_Mem, t_MemN) = s; }

void TJGdata::SendMem(std::u16string&& s) { GrowAppend(t_Mem, t_MemN) = std::move(s); }

void TJGdata::S_Comment(const std::u16string& s) { SendMem(u"h#" + command_text::OneLine(s)); }

void TJGdata::S_Area() {
    SendMem(u"hn " + FloatToText(AreaX1) + u" " + FloatToText(AreaY1) + u" " + FloatToText(AreaX2) +
            u" " + FloatToText(AreaY2));
}

void TJGdata::StopJwwGaibu() {
    t_MemN = 0;
    std::vector<std::u16string>().swap(t_Mem);
}

bool TJGdata::SaveTempFile(const std::u16string& fn) {
    bool ok = false;
    try {
        // The lines are encoded straight from the buffer into the one byte string the file is
        // written from.
        static const std::u16string kEmptyReply = u"hq";
        const size_t n = t_MemN <= 0 ? 0 : std::min(static_cast<size_t>(t_MemN), t_Mem.size());
        ok = n == 0 ? SaveLines(fn, &kEmptyReply, 1, MojiCode)
                    : SaveLines(fn, t_Mem.data(), n, MojiCode);
    } catch (...) {
        ok = false;
    }
    if (!ok) {
        // The host must never read its own exchange file back as commands.
        if (ExistsFile(fn)) RemoveFile(fn);
    }
    return ok;
}
