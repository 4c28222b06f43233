// The reply buffer, the writer's attribute state and the reply file.
#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "exchange/CommandText.h"
#include "exchange/JwwGaibu.h"
#include "platform/platform.h"
#include "util/LineFile.h"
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
        // The buffer holds the lines as the file's bytes: they are written as they are. The host
        // reads the reply at once: it is not flushed to disk, and it replaces the host's scratch
        // file even when that is read-only. A reply that cannot be written over the exchange
        // file in place (a full disk) leaves the empty reply there, never the host's own file.
        const std::string emptyReply = EncodeLines(std::vector<std::u16string>{u"hq"}, MojiCode);
        platform::ReplaceMode mode = platform::kScratch;
        mode.failedInPlace = emptyReply;
        if (t_MemN <= 0) {
            TReplyLines empty;
            empty.Append(u"hq");
            ok = empty.Save(fn, MojiCode, mode);
        } else {
            ok = t_Mem.Save(fn, MojiCode, mode);
        }
    } catch (...) {
        ok = false;
    }
    if (!ok) {
        // The host must never read its own exchange file back as commands; but a reply another
        // run has written meanwhile stays.
        if (ExistsFile(fn)) platform::RemoveFileUnlessChanged(fn);
    }
    return ok;
}
