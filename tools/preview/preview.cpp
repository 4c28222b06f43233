// preview: draws an exchange or reply file as SVG.
//
//   preview FILE [INPUT] > drawing.svg
//   preview --table [N] SETTINGS [--scale S] > table.svg   (see TablePreview.h)
//
// FILE is read with the tool's own reader (TJGdata::OpenTempFile), so a reply file shows what
// the host would draw from it: lines, arcs and ellipse arcs, circles, points and marks, texts,
// dimensions and solids, in the display colours of their colour codes and with dash patterns
// for the line types. INPUT, an exchange file, adds its indicated points and the base path
// through them, and the entities the user selected, as a grey overlay beneath the drawing.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "SvgText.h"
#include "TablePreview.h"
#include "codec/TextCodec.h"
#include "exchange/JwwGaibu.h"
#include "ui/DashPatterns.h"
#include "ui/TablePicture.h"
#include "util/HostLimits.h"
#include "util/MyFunc.h"

namespace {

std::string Colour(int32_t col, int32_t solidColour) {
    return RgbHex(col == 10 ? solidColour : TJGdata::GetColorDisp(col));
}

// The drawing's numbers: six significant digits are finer than any picture shows.
std::string Num(double v) { return SvgNumber(v, 6); }

// The dash pattern of a host line-type code in pixels (the strokes do not scale), empty for solid.
std::string Dash(int32_t ltp) {
    std::string s;
    for (double d : ui::DashPattern(ltp)) s += (s.empty() ? "@U" : " @U") + Num(d) + "@";
    return s;
}

// Points of an arc (degrees, counterclockwise), flattened by he and tilted by ka.
std::vector<std::pair<double, double>> ArcPoints(double cx, double cy, double r, double sa,
                                                 double ea, double he, double ka) {
    double sweep = ea - sa;
    while (sweep <= 0) sweep += 360;
    if (sweep > 360) sweep = 360;
    const int steps = std::max(8, static_cast<int>(sweep / 3));
    const double tilt = ka * kOneDegree;
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i <= steps; ++i) {
        const double t = (sa + sweep * i / steps) * kOneDegree;
        const double lx = r * std::cos(t), ly = r * he * std::sin(t);
        pts.emplace_back(cx + lx * std::cos(tilt) - ly * std::sin(tilt),
                         cy + lx * std::sin(tilt) + ly * std::cos(tilt));
    }
    return pts;
}

std::string Polyline(const std::vector<std::pair<double, double>>& pts, bool closed = false) {
    std::string s = "<path d=\"";
    for (size_t i = 0; i < pts.size(); ++i) {
        s += (i == 0 ? "M" : " L") + Num(pts[i].first) + "," + Num(-pts[i].second);
    }
    return s + (closed ? " Z\"" : "\"");
}

// Sizes that follow the drawing's extent, filled in by PrintSvg once the box is known: strokes
// inherit the width of the group around everything (about 1/800 of the extent, a pixel of an
// 800-pixel picture), and point markers, labels and dashes are written as "@U<n>@", n such
// pixels. A fixed width in
// drawing units would vanish in a real-size drawing 20 000 units across, and a non-scaling
// stroke is not honoured by every renderer (rsvg-convert draws it in drawing units).
const std::string kMarkRadius = "@U2.5@";
const std::string kLabelSize = "@U16@";

// The stored entities as SVG elements, one per entity (a dimension: its line and its text),
// and the box of what they cover. y is flipped: the drawing's y runs up.
class TEntitySvg {
  public:
    Box box;
    std::vector<std::string> shapes;
    // Everything in light grey with broad strokes: the selection of an input file, beneath the
    // reply's own drawing.
    bool grey = false;

    template <class Kind, class Entity>
    void operator()(Kind kind, const Entity& e) {
        if constexpr (kind() == kEntLine) {
            box.Add(e.x1, e.y1), box.Add(e.x2, e.y2);
            shapes.push_back(Polyline({{e.x1, e.y1}, {e.x2, e.y2}}) + Stroke(e.att) + "/>");
        } else if constexpr (kind() == kEntCircle) {
            box.Add(e.cx - e.cr, e.cy - e.cr), box.Add(e.cx + e.cr, e.cy + e.cr);
            shapes.push_back("<circle cx=\"" + Num(e.cx) + "\" cy=\"" + Num(-e.cy) + "\" r=\"" +
                             Num(e.cr) + "\"" + Stroke(e.att) + "/>");
        } else if constexpr (kind() == kEntArc) {
            auto pts = ArcPoints(e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka);
            for (auto& [x, y] : pts) box.Add(x, y);
            shapes.push_back(Polyline(pts) + Stroke(e.att) + "/>");
        } else if constexpr (kind() == kEntText) {
            Text(e);
        } else if constexpr (kind() == kEntPnt || kind() == kEntMark) {
            box.Add(e.px, e.py);
            shapes.push_back("<circle cx=\"" + Num(e.px) + "\" cy=\"" + Num(-e.py) + "\" r=\"" +
                             kMarkRadius + "\"" + Fill(e.att, 0) + "/>");
        } else if constexpr (kind() == kEntDim) {
            box.Add(e.lin.x1, e.lin.y1), box.Add(e.lin.x2, e.lin.y2);
            shapes.push_back(Polyline({{e.lin.x1, e.lin.y1}, {e.lin.x2, e.lin.y2}}) +
                             Stroke(e.lin.att) + "/>");
            shapes.push_back("<text x=\"" + Num(e.txt.x1) + "\" y=\"" + Num(-e.txt.y1) +
                             "\" font-size=\"" + Num(e.txt.mh) + "\"" + Fill(e.txt.att, 0) + ">" +
                             XmlEscape(e.txt.st) + "</text>");
        } else if constexpr (kind() == kEntSld2) {
            Solid({{e.x1, e.y1}, {e.x2, e.y2}}, e.att, e.Color);
        } else if constexpr (kind() == kEntSld3) {
            Solid({{e.x1, e.y1}, {e.x2, e.y2}, {e.x3, e.y3}}, e.att, e.Color);
        } else if constexpr (kind() == kEntSld4) {
            Solid({{e.x1, e.y1}, {e.x2, e.y2}, {e.x3, e.y3}, {e.x4, e.y4}}, e.att, e.Color);
        } else if constexpr (kind() == kEntSldO) {
            CurvedSolid(e, TMlSolid::Kind::RingSector, e.ri);
        } else if constexpr (kind() == kEntSldC) {
            if (e.fl == 0) CurvedSolid(e, TMlSolid::Kind::Sector, 0.0);
        }
        // block placements and the other curved solids are not drawn
    }

  private:
    std::string Stroke(const TJwwEntAttr& att) const {
        if (grey) return " fill=\"none\" stroke=\"#ccc\" stroke-width=\"@U5@\"";
        std::string s = " fill=\"none\" stroke=\"" + Colour(att.Col, 0) + "\"";
        if (const std::string d = Dash(att.Ltp); !d.empty()) s += " stroke-dasharray=\"" + d + "\"";
        return s;
    }
    std::string Fill(const TJwwEntAttr& att, int32_t solidColour) const {
        if (grey) return " fill=\"#ddd\" stroke=\"none\"";
        return " fill=\"" + Colour(att.Col, solidColour) + "\" stroke=\"none\"";
    }
    template <class TextEntity>
    void Text(const TextEntity& e) {
        box.Add(e.x1, e.y1);
        const double ang = -VectorAngleDeg(e.x2, e.y2);
        shapes.push_back("<text x=\"" + Num(e.x1) + "\" y=\"" + Num(-e.y1) + "\" font-size=\"" +
                         Num(e.mh) + "\" transform=\"rotate(" + Num(ang) + " " + Num(e.x1) + " " +
                         Num(-e.y1) + ")\"" + Fill(e.att, 0) + ">" + XmlEscape(e.st) + "</text>");
    }
    // A sector ("sc" with code 0) or ring sector ("so") of a circle (flatness and tilt are not
    // drawn), counterclockwise from sa over da degrees.
    template <class Curve>
    void CurvedSolid(const Curve& e, TMlSolid::Kind kind, double ri) {
        TMlSolid s;
        s.kind = kind;
        s.cx = e.cx;
        s.cy = e.cy;
        s.r = e.cr;
        s.ri = ri;
        s.sa = e.sa;
        s.da = e.da;
        std::vector<std::pair<double, double>> pts;
        for (const TPoint& q : ui::SolidOutline(s, 1.0)) pts.emplace_back(q.x, q.y);
        Solid(pts, e.att, e.Color);
    }
    void Solid(const std::vector<std::pair<double, double>>& pts, const TJwwEntAttr& att,
               int32_t solidColour) {
        for (auto& [x, y] : pts) box.Add(x, y);
        shapes.push_back(Polyline(pts, true) + Fill(att, solidColour) + "/>");
    }
};

// The entities of an input file (the user's selection), the indicated points, numbered, and the
// base path through them, in grey.
std::vector<std::string> OverlaySvg(const TJGdata& input, Box& box) {
    TEntitySvg selection;
    selection.grey = true;
    for (int32_t k = 0; k < input.EntN && static_cast<size_t>(k) < input.EntNo.size(); ++k)
        VisitEntity(input, input.EntNo[static_cast<size_t>(k)], selection);
    if (!selection.box.Empty()) box.Add(selection.box.x1, selection.box.y1);
    if (!selection.box.Empty()) box.Add(selection.box.x2, selection.box.y2);
    std::vector<std::string> out = std::move(selection.shapes);
    std::vector<std::pair<double, double>> path;
    for (int p = 1; p <= kLastIPoint && input.IPoints[static_cast<size_t>(p)].flg; ++p) {
        const auto& ip = input.IPoints[static_cast<size_t>(p)];
        path.emplace_back(ip.x, ip.y);
        box.Add(ip.x, ip.y);
        out.push_back("<text x=\"" + Num(ip.x) + "\" y=\"" + Num(-ip.y) + "\" font-size=\"" +
                      kLabelSize + "\" fill=\"#999\">" + std::to_string(p) + "</text>");
    }
    if (path.size() >= 2)
        out.push_back(Polyline(path) + " fill=\"none\" stroke=\"#bbb\" stroke-dasharray=\"" +
                      kLabelSize + " " + kLabelSize + "\"/>");
    return out;
}

void PrintSvg(Box box, const std::vector<std::string>& overlay,
              const std::vector<std::string>& shapes) {
    if (box.Empty()) box.Add(0, 0), box.Add(100, 100);
    const double margin = std::max({box.x2 - box.x1, box.y2 - box.y1, 1.0}) * 0.05;
    std::printf(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"800\" height=\"600\" "
        "viewBox=\"%s %s %s %s\">\n<rect x=\"%s\" y=\"%s\" width=\"100%%\" height=\"100%%\" "
        "fill=\"white\"/>\n",
        Num(box.x1 - margin).c_str(), Num(-box.y2 - margin).c_str(),
        Num(box.x2 - box.x1 + 2 * margin).c_str(), Num(box.y2 - box.y1 + 2 * margin).c_str(),
        Num(box.x1 - margin).c_str(), Num(-box.y2 - margin).c_str());
    const double unit = std::max({box.x2 - box.x1, box.y2 - box.y1, 1e-300}) / 800.0;
    auto print = [unit](std::string s) {
        for (size_t at = s.find("@U"); at != std::string::npos; at = s.find("@U", at)) {
            const size_t end = s.find('@', at + 2);
            if (end == std::string::npos) break;
            const std::string value = Num(std::atof(s.substr(at + 2, end - at - 2).c_str()) * unit);
            s.replace(at, end + 1 - at, value);
            at += value.size();
        }
        std::printf("%s\n", s.c_str());
    };
    std::printf("<g stroke-width=\"%s\">\n", Num(unit).c_str());
    for (const auto& s : overlay) print(s);
    for (const auto& s : shapes) print(s);
    std::printf("</g>\n</svg>\n");
}

int TableMain(int argc, char** argv) {
    std::string svg, error;
    const int rc = TablePreviewMain(std::vector<std::string>(argv + 2, argv + argc), svg, error);
    if (rc != 0) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return rc;
    }
    std::fputs(svg.c_str(), stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "--table") return TableMain(argc, argv);
    if (argc < 2) {
        std::fputs(
            "usage: preview FILE [INPUT] > drawing.svg, or preview --table [N] SETTINGS [--scale "
            "S]\n",
            stderr);
        return 2;
    }
    auto argPath = [](const char* a) { return DecodeUtf8(a).value_or(u""); };
    TJGdata jg;
    if (!jg.OpenTempFile(argPath(argv[1]))) {
        std::fprintf(stderr, "preview: cannot read %s\n", argv[1]);
        return 1;
    }
    TJGdata input;
    const bool overlay = argc > 2 && input.OpenTempFile(argPath(argv[2]));
    TEntitySvg drawing;
    for (int32_t k = 0; k < jg.EntN; ++k)
        VisitEntity(jg, jg.EntNo[static_cast<size_t>(k)], drawing);
    std::vector<std::string> overlayShapes;
    if (overlay) overlayShapes = OverlaySvg(input, drawing.box);
    PrintSvg(drawing.box, overlayShapes, drawing.shapes);
    return 0;
}
