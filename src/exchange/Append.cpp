// In-memory appending: setters of the working attributes and appenders that add one entity
// each, as if the host had sent it, with the writer's clamping and rejection of degenerate
// geometry. The working attributes are the writer's last-sent values too: a setter changes
// what the writer regards as already sent.
#include <cmath>
#include <cstddef>
#include <string>

#include "exchange/CommandText.h"
#include "exchange/JwwGaibu.h"
#include "exchange/WriterRules.h"
#include "util/MyFunc.h"

using command_text::Coincide;
using command_text::IsZero;
using command_text::NoRadius;
using command_text::OneLine;
using writer_rules::BadCurve;
using writer_rules::BadRing;
using writer_rules::FlatTriangle;
using writer_rules::FontName;
using writer_rules::MarkValues;
using writer_rules::ReduceSolid4;
using writer_rules::ResolveTextSize;
using writer_rules::SolidCCode;
using writer_rules::SolidColourRGB;
using writer_rules::SolidColourValue;
using writer_rules::SolidDCode;
using writer_rules::TextCodeValue;
using writer_rules::TSolidShape;
using writer_rules::WidthValue;

// ---- Setters ----

void TJGdata::A_LGrp(int32_t lgrp) { w_LGrp = lgrp; }

void TJGdata::A_Lay(int32_t lay) { w_Lay = lay; }

void TJGdata::A_Col(int32_t col, int32_t mode) {
    if (mode == 1) col = GetColCode(col);
    w_Col = col;
    aCol = GetColorDisp(col);
}

void TJGdata::A_Ltp(int32_t ltp, int32_t mode) {
    if (mode == 1) ltp = GetLtpCode(ltp);
    w_Ltp = ltp;
}

void TJGdata::A_Wid(int32_t wid) { w_Wid = WidthValue(wid, CurWid); }

void TJGdata::A_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode) {
    if (mode == 1) col = GetColCode(col);
    ResolveTextSize(*this, mjs, mw, mh, md, col);
    w_MjsW = mw;
    w_MjsH = mh;
    w_MjsD = md;
    w_MjsC = col;
    w_Mjs = mjs;
    aCol = GetColorDisp(col);
}

void TJGdata::A_Mbs(int32_t mbs) { w_Mbs = TextCodeValue(mbs); }

void TJGdata::A_Font(const std::u16string& fnt) { w_Font = FontName(fnt, CurFont); }

void TJGdata::A_PCol(int32_t col, int32_t mode) {
    if (mode == 1) col = GetColCode(col);
    w_PtCol = col;
    aCol = GetColorDisp(col);
}

void TJGdata::A_SCol(int32_t col) {
    col = SolidColourValue(col);
    w_SlCol = col;
    aSCol = col;
}

void TJGdata::A_SColRGB(int32_t r, int32_t g, int32_t b) {
    const int32_t v = SolidColourRGB(r, g, b);
    w_SlCol = v;
    aSCol = v;
}

// z4 and z5 exclude each other: z5 wins.
void TJGdata::A_Attr(int32_t att) {
    int32_t v = 0;
    if ((att & 1) != 0) v += 1;
    if ((att & 2) != 0) v += 2;
    if ((att & 4) != 0) v += 4;
    if ((att & 8) != 0 && (att & 16) == 0) v += 8;
    if ((att & 16) != 0) v += 16;
    w_Attr = v;
}

// ---- Appenders, first form ----

void TJGdata::A_Line(double ax1, double ay1, double ax2, double ay2) {
    if (Coincide(ax1, ay1, ax2, ay2)) return;
    TJwwEntLine& e = AppendEntity<kEntLine>();
    e.CrvNo = 0;
    e.x1 = ax1;
    e.y1 = ay1;
    e.x2 = ax2;
    e.y2 = ay2;
}

void TJGdata::A_Ten(double ax, double ay) {
    TJwwEntPnt& e = AppendEntity<kEntPnt>();
    e.att.Col = w_PtCol;
    e.px = ax;
    e.py = ay;
}

void TJGdata::A_Mark(double ax, double ay, double abai, double aang, int32_t acod) {
    MarkValues(abai, acod);
    TJwwEntMark& e = AppendEntity<kEntMark>();
    e.att.Col = w_PtCol;
    e.px = ax;
    e.py = ay;
    e.bai = abai;
    e.ang = aang;
    e.cod = acod;
}

void TJGdata::A_Circle(double ax, double ay, double ar) {
    if (NoRadius(ar)) return;
    TJwwEntCircle& e = AppendEntity<kEntCircle>();
    e.cx = ax;
    e.cy = ay;
    e.cr = ar;
}

void TJGdata::A_Arc(double ax, double ay, double ar, double asa, double aea, double ah,
                    double aka) {
    if (NoRadius(ar)) return;
    if (IsZero(ah)) ah = 1.0;  // the writer would skip it; the store keeps a circular arc
    TJwwEntArc& e = AppendEntity<kEntArc>();
    e.cx = ax;
    e.cy = ay;
    e.cr = ar;
    e.sa = asa;
    e.ea = aea;
    e.he = ah;
    e.ka = aka;
}

// The code, size kind, size and colour of a text from the working attributes: a preset size kind
// gives its size and colour, any other kind the free size. Used for read and appended texts.
void TJGdata::SetTextSizeFromWorking(TJwwEntText& t) const {
    t.cc = w_Mbs;
    t.cn = w_Mjs;
    if (w_Mjs >= 1 && w_Mjs <= 10) {
        const TJwwMojisyu& m = Mojisyu[static_cast<size_t>(w_Mjs)];
        t.mw = m.W;
        t.mh = m.H;
        t.md = m.D;
        t.att.Col = m.C;
    } else {
        t.mw = w_MjsW;
        t.mh = w_MjsH;
        t.md = w_MjsD;
        t.att.Col = w_MjsC;
    }
}

// Size, code, font and geometry of an appended text, from the working attributes. The text's
// colour is that of its size kind.
void TJGdata::FillAppendedText(TJwwEntText& t, int32_t ano, double ax1, double ay1, double ax2,
                               double ay2, const std::u16string& am) const {
    t.no = ano;
    SetTextSizeFromWorking(t);
    t.x1 = ax1;
    t.y1 = ay1;
    t.x2 = ax2;
    t.y2 = ay2;
    t.fo = w_Font;
    t.st = OneLine(am);
}

void TJGdata::A_Text(int32_t ano, double ax1, double ay1, double ax2, double ay2,
                     const std::u16string& am) {
    if (IsZero(ax2) && IsZero(ay2)) return;
    if (RemoveSpaces(am).empty()) return;
    if (ano < 0 || ano > 9) ano = 0;
    TJwwEntText& e = AppendEntity<kEntText>();
    FillAppendedText(e, ano, ax1, ay1, ax2, ay2, am);
}

void TJGdata::A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                    double tx2, double ty2, const std::u16string& m) {
    if (Coincide(lx1, ly1, lx2, ly2)) return;
    if (IsZero(tx2) && IsZero(ty2)) return;
    const std::u16string text =
        RemoveSpaces(m).empty() ? command_text::LengthText(lx1, ly1, lx2, ly2) : m;
    TJwwEntDim& e = AppendEntity<kEntDim>();
    SetEntAttr(e.lin.att);
    e.lin.CrvNo = 0;
    e.lin.x1 = lx1;
    e.lin.y1 = ly1;
    e.lin.x2 = lx2;
    e.lin.y2 = ly2;
    SetEntAttr(e.txt.att);
    FillAppendedText(e.txt, 2, tx1, ty1, tx2, ty2, text);
}

void TJGdata::A_Solid2(double ax1, double ay1, double ax2, double ay2) {
    if (Coincide(ax1, ay1, ax2, ay2)) return;
    TJwwEntSld2& e = AppendEntity<kEntSld2>();
    e.Color = w_SlCol;
    e.x1 = ax1;
    e.y1 = ay1;
    e.x2 = ax2;
    e.y2 = ay2;
}

void TJGdata::A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3) {
    if (FlatTriangle({ax1, ay1}, {ax2, ay2}, {ax3, ay3})) return;
    TJwwEntSld3& e = AppendEntity<kEntSld3>();
    e.Color = w_SlCol;
    e.x1 = ax1;
    e.y1 = ay1;
    e.x2 = ax2;
    e.y2 = ay2;
    e.x3 = ax3;
    e.y3 = ay3;
}

void TJGdata::A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3,
                       double ax4, double ay4) {
    const TSolidShape s = ReduceSolid4({ax1, ay1}, {ax2, ay2}, {ax3, ay3}, {ax4, ay4});
    if (s.count == 3) A_Solid3(s.p[0].x, s.p[0].y, s.p[1].x, s.p[1].y, s.p[2].x, s.p[2].y);
    if (s.count != 4) return;
    TJwwEntSld4& e = AppendEntity<kEntSld4>();
    e.Color = w_SlCol;
    e.x1 = ax1;
    e.y1 = ay1;
    e.x2 = ax2;
    e.y2 = ay2;
    e.x3 = ax3;
    e.y3 = ay3;
    e.x4 = ax4;
    e.y4 = ay4;
}

namespace {
void FillCurve(TJwwEntSldCurve& e, int32_t color, double ax, double ay, double ar, double ah,
               double aka, double asa, double ada) {
    e.Color = color;
    e.cx = ax;
    e.cy = ay;
    e.cr = ar;
    e.he = ah;
    e.ka = aka;
    e.sa = asa;
    e.da = ada;
}
}  // namespace

void TJGdata::A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, int32_t acod) {
    if (BadCurve(ar, ah)) return;
    if (!SolidCCode(acod)) return;
    TJwwEntSldC& e = AppendEntity<kEntSldC>();
    FillCurve(e, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
    e.fl = acod;
}

void TJGdata::A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, int32_t acod) {
    if (BadCurve(ar, ah)) return;
    if (!SolidDCode(acod)) return;
    TJwwEntSldC& e = AppendEntity<kEntSldE>();
    FillCurve(e, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
    e.fl = acod;
}

void TJGdata::A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) {
    if (BadRing(ar, ah, ari)) return;
    TJwwEntSldD& e = AppendEntity<kEntSldO>();
    FillCurve(e, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
    e.ri = ari;
}

void TJGdata::A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) {
    if (BadRing(ar, ah, ari)) return;
    TJwwEntSldD& e = AppendEntity<kEntSldG>();
    FillCurve(e, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
    e.ri = ari;
}

// ---- Appenders, second form: the new entity's attributes become at ----

template <int32_t K, class Append>
void TJGdata::AppendWith(const TJwwEntAttr& at, Append&& append) {
    int32_t& count = this->*EntKind<K>::count;
    const int32_t before = count;
    append();
    if (count > before) (this->*EntKind<K>::array)[static_cast<size_t>(count) - 1].att = at;
}

void TJGdata::A_Line(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2) {
    AppendWith<kEntLine>(at, [&] { A_Line(ax1, ay1, ax2, ay2); });
}

void TJGdata::A_Ten(const TJwwEntAttr& at, double ax, double ay) {
    AppendWith<kEntPnt>(at, [&] { A_Ten(ax, ay); });
}

void TJGdata::A_Mark(const TJwwEntAttr& at, double ax, double ay, double abai, double aang,
                     int32_t acod) {
    AppendWith<kEntMark>(at, [&] { A_Mark(ax, ay, abai, aang, acod); });
}

void TJGdata::A_Circle(const TJwwEntAttr& at, double ax, double ay, double ar) {
    AppendWith<kEntCircle>(at, [&] { A_Circle(ax, ay, ar); });
}

void TJGdata::A_Arc(const TJwwEntAttr& at, double ax, double ay, double ar, double asa, double aea,
                    double ah, double aka) {
    AppendWith<kEntArc>(at, [&] { A_Arc(ax, ay, ar, asa, aea, ah, aka); });
}

void TJGdata::A_Text(const TJwwEntAttr& at, int32_t ano, double ax1, double ay1, double ax2,
                     double ay2, const std::u16string& am) {
    AppendWith<kEntText>(at, [&] { A_Text(ano, ax1, ay1, ax2, ay2, am); });
}

// The dimension, its line and its text all take at; the text keeps the colour of its size kind
// when that is one of the ten preset kinds.
void TJGdata::A_Dim(const TJwwEntAttr& at, double lx1, double ly1, double lx2, double ly2,
                    double tx1, double ty1, double tx2, double ty2, const std::u16string& m) {
    const int32_t before = EntDimN;
    A_Dim(lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, m);
    if (EntDimN <= before) return;
    TJwwEntDim& e = EntDim[static_cast<size_t>(EntDimN) - 1];
    e.att = at;
    e.lin.att = at;
    e.txt.att = at;
    if (e.txt.cn >= 1 && e.txt.cn <= 10) e.txt.att.Col = Mojisyu[static_cast<size_t>(e.txt.cn)].C;
}

void TJGdata::A_Solid2(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2) {
    AppendWith<kEntSld2>(at, [&] { A_Solid2(ax1, ay1, ax2, ay2); });
}

void TJGdata::A_Solid3(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2,
                       double ax3, double ay3) {
    AppendWith<kEntSld3>(at, [&] { A_Solid3(ax1, ay1, ax2, ay2, ax3, ay3); });
}

// Only a four-point solid takes at; one reduced to a triangle keeps the working attributes.
void TJGdata::A_Solid4(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2,
                       double ax3, double ay3, double ax4, double ay4) {
    AppendWith<kEntSld4>(at, [&] { A_Solid4(ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4); });
}

void TJGdata::A_SolidC(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, int32_t acod) {
    AppendWith<kEntSldC>(at, [&] { A_SolidC(ax, ay, ar, ah, aka, asa, ada, acod); });
}

void TJGdata::A_SolidD(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, int32_t acod) {
    AppendWith<kEntSldE>(at, [&] { A_SolidD(ax, ay, ar, ah, aka, asa, ada, acod); });
}

void TJGdata::A_SolidO(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, double ari) {
    AppendWith<kEntSldO>(at, [&] { A_SolidO(ax, ay, ar, ah, aka, asa, ada, ari); });
}

void TJGdata::A_SolidG(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, double ari) {
    AppendWith<kEntSldG>(at, [&] { A_SolidG(ax, ay, ar, ah, aka, asa, ada, ari); });
}
