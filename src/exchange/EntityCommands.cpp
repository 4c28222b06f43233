// The entity commands: line segments, polyline blocks, points, marks, circles, arcs, texts and
// dimensions. Degenerate input writes nothing, except while S_EntAllpAsRead writes the stored
// entities back as they were read (w_AsRead).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "exchange/CommandText.h"
#include "exchange/JwwGaibu.h"
#include "exchange/WriterRules.h"
#include "util/MyFunc.h"

using command_text::AppendFloats;
using command_text::Coincide;
using command_text::Command;
using command_text::Floats;
using command_text::IsZero;
using command_text::NoRadius;
using command_text::OneLine;

void TJGdata::S_Line(double x1, double y1, double x2, double y2) {
    if (!w_AsRead && Coincide(x1, y1, x2, y2)) return;
    SendMem(Floats({x1, y1, x2, y2}));
}

void TJGdata::S_PLineStart() { SendMem(u"pl"); }

void TJGdata::S_PLineEnd() { SendMem(u"#"); }

void TJGdata::S_PLineSet(double px1, double py1, double px2, double py2) {
    if (t_PLineN < 0) t_PLineN = 0;
    ++t_PLineN;
    t_PLine.resize(static_cast<size_t>(t_PLineN));
    TJwwPLine& p = t_PLine.back();
    p.x1 = px1;
    p.y1 = py1;
    p.x2 = px2;
    p.y2 = py2;
}

void TJGdata::S_PLineReset() {
    t_PLineN = 0;
    std::vector<TJwwPLine>().swap(t_PLine);
}

void TJGdata::S_PLine() {
    if (t_PLineN <= 0) return;
    const size_t n = std::min(static_cast<size_t>(t_PLineN), t_PLine.size());
    if (n == 1) {
        const TJwwPLine& p = t_PLine[0];
        S_Line(p.x1, p.y1, p.x2, p.y2);
        return;
    }
    S_PLineStart();
    for (size_t i = 0; i < n; ++i) {
        const TJwwPLine& p = t_PLine[i];
        S_Line(p.x1, p.y1, p.x2, p.y2);
    }
    S_PLineEnd();
}

void TJGdata::S_Ten(double x, double y) { SendMem(Command(u"pt", {x, y})); }

void TJGdata::S_Mark(double x, double y, double bai, double ang, int32_t cod) {
    if (!w_AsRead) writer_rules::MarkValues(bai, cod);
    std::u16string line(Command(u"pt", {x, y, bai, ang}));
    line += u' ';
    line += IntToText(cod);
    SendMem(line);
}

void TJGdata::S_Circle(double x, double y, double r) {
    if (!w_AsRead && NoRadius(r)) return;
    SendMem(Command(u"ci", {x, y, r}));
}

void TJGdata::S_Arc(double x, double y, double r, double sa, double ea, double h, double ka) {
    if (!w_AsRead && (NoRadius(r) || IsZero(h))) return;
    SendMem(Command(u"ci", {x, y, r, sa, ea, h, ka}));
}

void TJGdata::S_Text(int32_t no, double x1, double y1, double x2, double y2,
                     const std::u16string& m) {
    if (!w_AsRead) {
        if (IsZero(x2) && IsZero(y2)) return;
        if (RemoveSpaces(m).empty()) return;
    }
    std::u16string line(TextKeyword(no));
    AppendFloats(line, {x1, y1, x2, y2});
    line += u" \"";
    line += OneLine(m);
    SendMem(line);
}

void TJGdata::S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                    double tx2, double ty2, const std::u16string& m) {
    if (!w_AsRead) {
        if (Coincide(lx1, ly1, lx2, ly2)) return;
        if (IsZero(tx2) && IsZero(ty2)) return;
    }
    std::u16string text = OneLine(m);
    if (!w_AsRead && RemoveSpaces(m).empty()) text = command_text::LengthText(lx1, ly1, lx2, ly2);
    SendMem(u"msg");
    SendMem(Floats({lx1, ly1, lx2, ly2}));
    std::u16string line = u"cs";
    AppendFloats(line, {tx1, ty1, tx2, ty2});
    line += u" \"";
    line += text;
    SendMem(line);
}
