// The attribute commands: each writes its line only when its value changes or its force flag is
// set, and remembers what it sent.
#include <string>

#include "exchange/JwwGaibu.h"
#include "exchange/WriterRules.h"
#include "util/MyFunc.h"

using writer_rules::FontName;
using writer_rules::ResolveTextSize;
using writer_rules::SolidColourRGB;
using writer_rules::SolidColourValue;
using writer_rules::TextCodeValue;
using writer_rules::WidthValue;

void TJGdata::S_LGrp(int32_t lgrp) {
    if (!w_FlgLGrp && lgrp == w_LGrp) return;
    SendMem(u"lg" + IntToHexText(lgrp));
    w_LGrp = lgrp;
    w_FlgLGrp = false;
    w_FlgLay = true;  // a new layer group needs its layer again
}

void TJGdata::S_Lay(int32_t lay) {
    if (!w_FlgLay && lay == w_Lay) return;
    SendMem(u"ly" + IntToHexText(lay));
    w_Lay = lay;
    w_FlgLay = false;
}

void TJGdata::S_Col(int32_t col, int32_t mode) {
    if (mode == 1) col = GetColCode(col);
    if (!w_FlgCol && col == w_Col) return;
    SendMem(u"lc" + IntToText(col));
    w_Col = col;
    w_FlgCol = false;
    w_FlgSCol = false;
}

void TJGdata::S_Ltp(int32_t ltp, int32_t mode) {
    if (mode == 1) ltp = GetLtpCode(ltp);
    if (!w_FlgLtp && ltp == w_Ltp) return;
    SendMem(u"lt" + IntToText(ltp));
    w_Ltp = ltp;
    w_FlgLtp = false;
}

void TJGdata::S_Wid(int32_t wid) {
    if (!WidF) return;  // the host sent no width: it does not take one either
    wid = WidthValue(wid, CurWid);
    if (!w_FlgWid && wid == w_Wid) return;
    SendMem(u"lw" + IntToText(wid));
    w_Wid = wid;
    w_FlgWid = false;
}

void TJGdata::S_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode) {
    if (mode == 1) col = GetColCode(col);
    ResolveTextSize(*this, mjs, mw, mh, md, col);
    const bool freeChanged =
        mjs == 0 && (mw != w_MjsW || mh != w_MjsH || md != w_MjsD || col != w_MjsC);
    if (!w_FlgMjs && mjs == w_Mjs && !freeChanged) return;
    if (mjs != 0) {
        SendMem(u"cn" + IntToText(mjs));
    } else {
        SendMem(u"cn0 " + FloatToText(mw) + u" " + FloatToText(mh) + u" " + FloatToText(md) + u" " +
                FloatToText(static_cast<double>(col)));
        w_MjsW = mw;
        w_MjsH = mh;
        w_MjsD = md;
        w_MjsC = col;
    }
    w_Mjs = mjs;
    w_FlgMjs = false;
}

void TJGdata::S_Mbs(int32_t mbs) {
    mbs = TextCodeValue(mbs);
    if (!w_FlgMbs && mbs == w_Mbs) return;
    SendMem(u"cc" + IntToText(mbs));
    w_Mbs = mbs;
    w_FlgMbs = false;
}

void TJGdata::S_Font(const std::u16string& fnt) {
    const std::u16string name = FontName(fnt, CurFont);
    if (!w_FlgFont && name == w_Font) return;
    SendMem(u"cn\"$" + name);
    w_Font = name;
    w_FlgFont = false;
}

void TJGdata::S_PCol(int32_t col, int32_t mode) {
    if (mode == 1) col = GetColCode(col);
    if (!w_FlgPCol && col == w_PtCol) return;
    SendMem(u"pn" + IntToText(col));
    w_PtCol = col;
    w_FlgPCol = false;
}

void TJGdata::S_SCol(int32_t col) {
    col = SolidColourValue(col);
    if (!w_FlgCol && w_Col == 10 && !w_FlgSCol && col == w_SlCol) return;
    SendMem(u"lc10 " + IntToText(col));
    w_SlCol = col;
    w_FlgSCol = false;
    w_Col = 10;  // the line colour now tracks colour 10
    w_FlgCol = false;
}

void TJGdata::S_SColRGB(int32_t r, int32_t g, int32_t b) {
    const int32_t value = SolidColourRGB(r, g, b);
    if (!w_FlgSCol && value == w_SlCol) return;
    SendMem(u"lc10 " + IntToText(value));
    w_SlCol = value;
    w_FlgSCol = false;
}

void TJGdata::S_Attr(int32_t att) {
    S_Attr((att & 1) != 0, (att & 2) != 0, (att & 4) != 0, (att & 8) != 0, (att & 16) != 0);
}

void TJGdata::S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5) {
    if (at1) SendMem(u"z1");
    if (at2) SendMem(u"z2");
    if (at3) SendMem(u"z3");
    if (at4 && !at5) SendMem(u"z4");
    if (at5) SendMem(u"z5");
}

void TJGdata::S_Attr(int32_t at1, int32_t at2, int32_t at3, int32_t at4, int32_t at5) {
    S_Attr(at1 != 0, at2 != 0, at3 != 0, at4 != 0, at5 != 0);
}
