// The solid fill commands: two-, three- and four-point solids and the curved solids. Degenerate
// input writes nothing, except while S_EntAllpAsRead writes the stored entities back as they were
// read (w_AsRead).
#include <string>

#include "exchange/CommandText.h"
#include "exchange/JwwGaibu.h"
#include "exchange/WriterRules.h"
#include "util/MyFunc.h"

using command_text::AppendFloats;
using command_text::Coincide;
using writer_rules::BadCurve;
using writer_rules::BadRing;
using writer_rules::FlatTriangle;
using writer_rules::ReduceSolid4;
using writer_rules::SolidCCode;
using writer_rules::SolidDCode;
using writer_rules::TSolidShape;

void TJGdata::S_Solid2(double x1, double y1, double x2, double y2) {
    if (!w_AsRead && Coincide(x1, y1, x2, y2)) return;
    std::u16string line = u"sl";
    AppendFloats(line, {x1, y1, x2, y2});
    SendMem(line);
}

void TJGdata::S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3) {
    if (!w_AsRead && FlatTriangle({x1, y1}, {x2, y2}, {x3, y3})) return;
    std::u16string line = u"sl";
    AppendFloats(line, {x1, y1, x2, y2, x3, y3});
    SendMem(line);
}

void TJGdata::S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                       double y4) {
    const TSolidShape s =
        w_AsRead ? TSolidShape{4, {}} : ReduceSolid4({x1, y1}, {x2, y2}, {x3, y3}, {x4, y4});
    if (s.count == 3) {
        S_Solid3(s.p[0].x, s.p[0].y, s.p[1].x, s.p[1].y, s.p[2].x, s.p[2].y);
    } else if (s.count == 4) {
        std::u16string line = u"sl";
        AppendFloats(line, {x1, y1, x2, y2, x3, y3, x4, y4});
        SendMem(line);
    }
}

void TJGdata::S_SolidC(double x, double y, double r, double h, double ka, double sa, double da,
                       int32_t cod) {
    if (!w_AsRead && (BadCurve(r, h) || !SolidCCode(cod))) return;
    std::u16string line = u"sc";
    AppendFloats(line, {x, y, r, h, ka, sa, da});
    line += u' ';
    line += IntToText(cod);
    SendMem(line);
}

void TJGdata::S_SolidD(double x, double y, double r, double h, double ka, double sa, double da,
                       int32_t cod) {
    if (!w_AsRead && (BadCurve(r, h) || !SolidDCode(cod))) return;
    std::u16string line = u"se";
    AppendFloats(line, {x, y, r, h, ka, sa, da});
    line += u' ';
    line += IntToText(cod);
    SendMem(line);
}

void TJGdata::S_SolidO(double x, double y, double r, double h, double ka, double sa, double da,
                       double ri) {
    if (!w_AsRead && BadRing(r, h, ri)) return;
    std::u16string line = u"so";
    AppendFloats(line, {x, y, r, h, ka, sa, da, ri});
    SendMem(line);
}

void TJGdata::S_SolidG(double x, double y, double r, double h, double ka, double sa, double da,
                       double ri) {
    if (!w_AsRead && BadRing(r, h, ri)) return;
    std::u16string line = u"sg";
    AppendFloats(line, {x, y, r, h, ka, sa, da, ri});
    SendMem(line);
}
