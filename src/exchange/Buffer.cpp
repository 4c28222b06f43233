// The reply buffer, the writer's attribute state and the reply file.
#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "exchange/CommandText.h"
#include "exchange/JwwGaibu.h"
#include "platform/platform.h"
#include "util/MyFunc.h"

void TJGdata::S_Init() {
    w_FlgLGrp = w_FlgLay = w_FlgCol = w_FlgLtp = w_FlgWid = true;
    w_FlgMjs = w_FlgMbs = w_FlgFont = w_FlgPCol = w_FlgSCol = true;
    w_LGrp = 0;
    w_Lay = 0;
    w_Col = 1;
    w_Ltp = 1;
    w_Wid = 0;
    w_Mjs = 1;
    w_MjsW = 2.0;
    w_MjsH = 2.0;
    w_MjsD = 0.0;
    w_MjsC = 1;
    w_Mbs = 0;
    w_Font = u"<\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF>";  // <ＭＳ ゴシック>
    w_PtCol = 1;
    w_SlCol = 0;
}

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
        // file even when that is read-only.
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
    if (!ok) {
        // The host must never read its own exchange file back as commands; but a reply another
        // run has written meanwhile stays.
        if (ExistsFile(fn)) platform::RemoveFileUnlessChanged(fn);
    }
    return ok;
}
