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

bool TJGdata::BeginReply(const std::u16string& fn, bool inPlace) {
    bool ok = false;
    try {
        ok = t_Mem.StreamTo(std::make_unique<platform::StreamedReplacement>(
                                fn, platform::kScratch,
                                inPlace ? platform::StreamedReplacement::Where::InPlace
                                        : platform::StreamedReplacement::Where::Beside),
                            MojiCode);
        if (ok) t_ReplyPath = fn;
    } catch (...) {
        ok = false;
    }
    return ok;
}

void TJGdata::AbandonReply() { t_Mem.AbandonStream(); }

bool TJGdata::SaveTempFile(const std::u16string& fn) {
    // The host reads the reply at once: it is not flushed to disk, and it replaces the host's
    // scratch file even when that is read-only. Whatever fails, the file is left as it was:
    // in mode 3 it holds the only copy of what the host erased.
    bool ok = false;
    try {
        if (t_Mem.Streaming()) {
            if (fn == t_ReplyPath) return t_Mem.FinishStream();
            t_Mem.AbandonStream();
            return false;
        }
        // The buffer holds the lines as the file's bytes: they are written as they are.
        if (t_MemN <= 0) {
            TReplyLines empty;
            empty.Append(u"hq");
            ok = empty.Save(fn, MojiCode, platform::kScratch);
        } else {
            ok = t_Mem.Save(fn, MojiCode, platform::kScratch);
        }
    } catch (...) {
        ok = false;
    }
    return ok;
}
