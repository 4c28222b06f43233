// The solid fill commands: two-, three- and four-point solids and the curved solids.
#include <string>

#include "exchange/CommandText.h"
#include "exchange/JwwGaibu.h"
#include "exchange/WriterRules.h"
#include "util/MyFunc.h"

using command_text::AppendFloats;
using command_text::Coincide;
using writer_rules::BadCurve;
using writer_rules::BadRing;

void TJGdata::S_Solid2(double x1, double y1, double x2, double y2) {
    if (Coincide(x1, y1, x2, y2)) return;
    std::u16string line = u"sl";
    AppendFloats(line, {x1, y1, x2, y2});
    SendMem(line);
}

void TJGdata::S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3) {
    if (Coincide(x1, y1, x2, y2) || Coincide(x1, y1, x3, y3) || Coincide(x2, y2, x3, y3)) return;
    std::u16string line = u"sl";
    AppendFloats(line, {x1, y1, x2, y2, x3, y3});
    SendMem(line);
}

void TJGdata::S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                       double y4) {
    if (Coincide(x1, y1, x2, y2)) {
        S_Solid3(x1, y1, x3, y3, x4, y4);
    } else if (Coincide(x1, y1, x3, y3)) {
        // the outline folds back onto its first corner: nothing to fill
    } else if (Coincide(x1, y1, x4, y4)) {
        S_Solid3(x1, y1, x2, y2, x3, y3);
    } else if (Coincide(x2, y2, x3, y3)) {
        S_Solid3(x1, y1, x2, y2, x4, y4);
    } else if (Coincide(x2, y2, x4, y4)) {
        // the outline folds back onto its second corner: nothing to fill
    } else if (Coincide(x3, y3, x4, y4)) {
        S_Solid3(x1, y1, x2, y2, x3, y3);
    } else {
        std::u16string line = u"sl";
        AppendFloats(line, {x1, y1, x2, y2, x3, y3, x4, y4});
        SendMem(line);
    }
}

void TJGdata::S_SolidC(double x, double y, double r, double h, double ka, double sa, double da,
                       int32_t cod) {
    if (BadCurve(r, h)) return;
    if (cod != 0 && cod != 5 && cod != 100 && cod != -1) return;
    std::u16string line = u"sc";
    AppendFloats(line, {x, y, r, h, ka, sa, da});
    line += u' ';
    line += IntToText(cod);
    SendMem(line);
}

void TJGdata::S_SolidD(double x, double y, double r, double h, double ka, double sa, double da,
                       int32_t cod) {
    if (BadCurve(r, h)) return;
    if (cod != 0 && cod != 100) return;
    std::u16string line = u"se";
    AppendFloats(line, {x, y, r, h, ka, sa, da});
    line += u' ';
    line += IntToText(cod);
    SendMem(line);
}

void TJGdata::S_SolidO(double x, double y, double r, double h, double ka, double sa, double da,
                       double ri) {
    if (BadRing(r, h, ri)) return;
    std::u16string line = u"so";
    AppendFloats(line, {x, y, r, h, ka, sa, da, ri});
    SendMem(line);
}

void TJGdata::S_SolidG(double x, double y, double r, double h, double ka, double sa, double da,
                       double ri) {
    if (BadRing(r, h, ri)) return;
    std::u16string line = u"sg";
    AppendFloats(line, {x, y, r, h, ka, sa, da, ri});
    SendMem(line);
}
