#include "TablePreview.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>

#include "ListNames.h"
#include "SvgText.h"
#include "exchange/JwwGaibu.h"
#include "multiline/Form.h"
#include "util/LineFile.h"
#include "util/MyFunc.h"
#include "codec/TextCodec.h"

namespace {

const char kUsage[] = "usage: preview --table [N] SETTINGS [--scale S] > table.svg";

// ---- Arguments ----

struct TableArgs {
    std::optional<int> table;  // none: the settings file's current table
    std::string settings;
    double scale = 1.0;
};

std::optional<int> ParseTableNumber(const std::string& s) {
    int v = 0;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    if (s.empty() || ec != std::errc() || p != end || v < 1 || v > kTableCount) return {};
    return v;
}

std::optional<double> ParseScale(const std::string& s) {
    double v = 0.0;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    if (s.empty() || ec != std::errc() || p != end || !std::isfinite(v) || v <= 0.0) return {};
    return v;
}

bool ParseArgs(const std::vector<std::string>& args, TableArgs& out, std::string& error) {
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--scale") {
            if (i + 1 >= args.size()) {
                error = "preview: --scale needs a number";
                return false;
            }
            const auto s = ParseScale(args[++i]);
            if (!s) {
                error = "preview: the scale must be a positive number: " + args[i];
                return false;
            }
            out.scale = *s;
        } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
            error = "preview: unknown option " + a + " (" + kUsage + ")";
            return false;
        } else {
            positional.push_back(a);
        }
    }
    if (positional.empty() || positional.size() > 2) {
        error = kUsage;
        return false;
    }
    if (positional.size() == 2) {
        out.table = ParseTableNumber(positional[0]);
        if (!out.table) {
            error = "preview: the table number must be 1 to 40: " + positional[0];
            return false;
        }
    }
    out.settings = positional.back();
    return true;
}

// ---- Drawing one row ----

// What one row draws along one path, read back from the reply lines the tool appended.
struct RowShapes {
    std::vector<TJwwEntLine> lines;
    std::vector<TJwwEntArc> arcs;
};

// Runs the construction for row j of the table alone along the path, at layer group scale
// `scale`, and reads the commands it appended back as entities, as the host would draw them.
RowShapes DrawRow(const TLineTable& table, int j, const std::vector<TSamplePoint>& path,
                  double scale) {
    TForm1 form;
    form.LinN = 1;
    TLineTable& t = form.LinTbl[1];
    t = table;
    for (int r = 1; r <= kRowCount; ++r) t.pa[static_cast<size_t>(r)].Flg = r == j;
    form.JG = std::make_unique<TJGdata>();
    TJGdata& jg = *form.JG;
    jg.CurLGrp = 0;
    jg.LGrpScale[0] = scale;
    for (size_t i = 0; i < path.size() && i + 1 < jg.IPoints.size(); ++i) {
        TJwwIndPoint& p = jg.IPoints[i + 1];
        p.flg = true;
        p.x = path[i].x;
        p.y = path[i].y;
    }
    jg.S_Init();
    form.DrawMultiLine(98);

    TJGdata reply;
    for (int32_t i = 0; i < jg.t_MemN; ++i) reply.ReadTempLine(jg.t_Mem[static_cast<size_t>(i)]);
    RowShapes shapes;
    shapes.lines.assign(reply.EntLine.begin(), reply.EntLine.begin() + reply.EntLineN);
    shapes.arcs.assign(reply.EntArc.begin(), reply.EntArc.begin() + reply.EntArcN);
    return shapes;
}

// ---- SVG text ----

std::string Num(double v) {
    if (std::fabs(v) < 1e-12) v = 0.0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.12g", v);
    return buf;
}

std::string DisplayColour(int32_t hostCol) { return RgbHex(TJGdata::GetColorDisp(hostCol)); }

// Dash pattern of a host line-type code, in steps of `step` drawing units; empty for solid.
std::string DashArray(int32_t hostLtp, double step) {
    std::vector<double> d;
    switch (hostLtp) {
        case 2:
        case 32:
            d = {6, 3};
            break;
        case 3:
        case 33:
            d = {10, 6};
            break;
        case 4:
        case 37:
            d = {2, 2};
            break;
        case 5:
        case 38:
            d = {10, 2, 2, 2};
            break;
        case 6:
        case 34:
            d = {16, 2, 2, 2};
            break;
        case 7:
        case 39:
            d = {10, 2, 2, 2, 2, 2};
            break;
        case 8:
        case 35:
            d = {16, 2, 2, 2, 2, 2};
            break;
        case 9:
            d = {4, 2};
            break;
        default:
            return {};
    }
    std::string s = " stroke-dasharray=\"";
    for (size_t i = 0; i < d.size(); ++i) s += (i ? " " : "") + Num(d[i] * step);
    return s + "\"";
}

std::u16string LegendText(int j, const TLineItem& row) {
    std::u16string s = IntToText(j) + u"  間隔 " + FloatToText(row.Kankaku) + u"  丸めＲ " +
                       FloatToText(row.MaruR) + u"  逆方向R " + FloatToText(row.GyakuR);
    if (row.Zusun) s += u"  図寸";
    s += u"  " + ColourListText(row.Col) + u"  " + LineTypeListText(row.Ltp) + u"  線幅 " +
         WidthText(row.Wid);
    return s;
}

}  // namespace

std::vector<TSamplePoint> SampleOpenPath(double u) {
    return {{0, 0}, {4 * u, 0}, {4 * u, 3 * u}, {8 * u, 3 * u}, {5 * u, 5 * u}};
}

std::vector<TSamplePoint> SampleSquare(double u) {
    return {{11 * u, 0}, {14 * u, 0}, {14 * u, 3 * u}, {11 * u, 3 * u}, {11 * u, 0}};
}

double SampleUnit(const TLineTable& table, double scale) {
    double reach = 0.0;
    for (int j = 1; j <= kRowCount; ++j) {
        const TLineItem& row = table.pa[static_cast<size_t>(j)];
        if (!row.Flg) continue;
        const double f = row.Zusun ? scale : 1.0;
        const double r = std::max({row.MaruR, row.GyakuR, 0.0});
        reach = std::max(reach, (std::fabs(row.Kankaku) + r) * f);
    }
    const double need = 2.5 * reach;
    if (!(need > 0.0)) return 1.0;
    if (!std::isfinite(need)) return need;
    double p = std::pow(10.0, std::floor(std::log10(need)));
    for (;;) {
        for (double m : {1.0, 1.2, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0}) {
            if (m * p >= need) return m * p;
        }
        p *= 10.0;
    }
}

int TablePreviewMain(const std::vector<std::string>& args, std::string& svg, std::string& error) {
    svg.clear();
    error.clear();
    TableArgs a;
    if (!ParseArgs(args, a, error)) return 2;

    const std::u16string path = DecodeUtf8(a.settings).value_or(u"");
    std::vector<std::u16string> lines;
    if (path.empty() || !LoadLines(path, lines)) {
        error = "preview: cannot read the settings file " + a.settings;
        return 1;
    }
    if (lines.empty()) {
        error = "preview: the settings file is empty: " + a.settings;
        return 1;
    }
    TLineSettings settings;
    OpenDatFile(path, settings);
    const int n = a.table.value_or(settings.LinN);
    const TLineTable& table = settings.LinTbl[static_cast<size_t>(n)];

    const double u = SampleUnit(table, a.scale);
    if (!std::isfinite(u * 20)) {  // the picture spans about 15 units
        error = "preview: the intervals or radii of table " + std::to_string(n) +
                " are too large to draw";
        return 1;
    }
    const std::vector<std::vector<TSamplePoint>> paths = {SampleOpenPath(u), SampleSquare(u)};

    Box box;
    std::vector<std::string> base;
    for (const auto& p : paths) {
        std::string pts;
        for (const auto& q : p) {
            box.Add(q.x, q.y);
            pts += (pts.empty() ? "" : " ") + Num(q.x) + "," + Num(q.y);
        }
        base.push_back("<polyline class=\"base\" points=\"" + pts +
                       "\" fill=\"none\" stroke=\"#aaaaaa\" stroke-width=\"" + Num(0.01 * u) +
                       "\" stroke-dasharray=\"" + Num(0.08 * u) + " " + Num(0.05 * u) + "\"/>");
    }

    std::vector<std::string> shapes;
    std::vector<std::pair<int, std::string>> legendRows;  // row, the first line's style
    for (int j = 1; j <= kRowCount; ++j) {
        const TLineItem& row = table.pa[static_cast<size_t>(j)];
        if (!row.Flg) continue;
        std::string style;
        for (size_t pi = 0; pi < paths.size(); ++pi) {
            const RowShapes rs = DrawRow(table, j, paths[pi], a.scale);
            auto styleOf = [&](const TJwwEntAttr& att) {
                return " fill=\"none\" stroke=\"" + DisplayColour(att.Col) + "\" stroke-width=\"" +
                       Num(0.02 * u) + "\"" + DashArray(att.Ltp, 0.02 * u);
            };
            const std::string tag = "data-row=\"" + std::to_string(j) + "\" data-path=\"" +
                                    (pi == 0 ? "open" : "square") + "\"";
            for (const auto& l : rs.lines) {
                box.Add(l.x1, l.y1), box.Add(l.x2, l.y2);
                if (style.empty()) style = styleOf(l.att);
                shapes.push_back("<line " + tag + " x1=\"" + Num(l.x1) + "\" y1=\"" + Num(l.y1) +
                                 "\" x2=\"" + Num(l.x2) + "\" y2=\"" + Num(l.y2) + "\"" +
                                 styleOf(l.att) + "/>");
            }
            for (const auto& c : rs.arcs) {
                const double sa = c.sa * kOneDegree, ea = c.ea * kOneDegree;
                double sweep = c.ea - c.sa;
                while (sweep <= 0) sweep += 360;
                const double x1 = c.cx + c.cr * std::cos(sa), y1 = c.cy + c.cr * std::sin(sa);
                const double x2 = c.cx + c.cr * std::cos(ea), y2 = c.cy + c.cr * std::sin(ea);
                box.Add(c.cx - c.cr, c.cy - c.cr), box.Add(c.cx + c.cr, c.cy + c.cr);
                if (style.empty()) style = styleOf(c.att);
                // Counterclockwise in drawing coordinates (y up): the positive sweep direction.
                shapes.push_back("<path " + tag + " class=\"arc\" data-cx=\"" + Num(c.cx) +
                                 "\" data-cy=\"" + Num(c.cy) + "\" data-r=\"" + Num(c.cr) +
                                 "\" d=\"M" + Num(x1) + "," + Num(y1) + " A" + Num(c.cr) + "," +
                                 Num(c.cr) + " 0 " + (sweep > 180 ? "1" : "0") + " 1 " + Num(x2) +
                                 "," + Num(y2) + "\"" + styleOf(c.att) + "/>");
            }
        }
        if (style.empty()) style = " stroke=\"#000000\" stroke-width=\"" + Num(0.02 * u) + "\"";
        legendRows.emplace_back(j, style);
    }

    // Layout: the drawing (y up, flipped into the picture), then the legend below it.
    const double margin = 0.5 * u;
    const double font = 0.25 * u;
    const double step = 0.42 * u;
    const double left = box.x1 - margin;
    const double width = box.x2 - box.x1 + 2 * margin;
    const double top = -box.y2 - margin;
    const size_t legendLines = 1 + std::max<size_t>(legendRows.size(), 1);
    const double legendTop = -box.y1 + margin;
    const double height = legendTop + static_cast<double>(legendLines) * step + margin - top;
    const double pxWidth = 1000.0;

    std::string out;
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(pxWidth) + "\" height=\"" +
           Num(std::round(pxWidth * height / width)) + "\" viewBox=\"" + Num(left) + " " +
           Num(top) + " " + Num(width) + " " + Num(height) + "\">\n";
    out += "<rect x=\"" + Num(left) + "\" y=\"" + Num(top) + "\" width=\"" + Num(width) +
           "\" height=\"" + Num(height) + "\" fill=\"white\"/>\n";
    out += "<g transform=\"scale(1 -1)\">\n";
    for (const auto& s : base) out += s + "\n";
    for (const auto& s : shapes) out += s + "\n";
    out += "</g>\n";

    const std::string textStyle = "\" font-size=\"" + Num(font) +
                                  "\" font-family=\"IPAGothic, 'Noto Sans CJK JP', sans-serif\"";
    double y = legendTop + font;
    std::u16string title = u"テーブル " + IntToText(n);
    if (!table.Comment.empty()) title += u"  " + table.Comment;
    title += u"  （縮尺 1/" + FloatToText(a.scale) + u"）";
    out += "<text class=\"title\" x=\"" + Num(box.x1) + "\" y=\"" + Num(y) + textStyle + ">" +
           XmlEscape(title) + "</text>\n";
    if (legendRows.empty()) {
        y += step;
        out += "<text class=\"legend\" x=\"" + Num(box.x1) + "\" y=\"" + Num(y) + textStyle + ">" +
               XmlEscape(u"描く線がありません") + "</text>\n";
    }
    for (const auto& [j, style] : legendRows) {
        y += step;
        const double my = y - 0.35 * font;
        out += "<line data-legend=\"" + std::to_string(j) + "\" x1=\"" + Num(box.x1) + "\" y1=\"" +
               Num(my) + "\" x2=\"" + Num(box.x1 + u) + "\" y2=\"" + Num(my) + "\"" + style +
               "/>\n";
        out += "<text class=\"legend\" data-row=\"" + std::to_string(j) + "\" x=\"" +
               Num(box.x1 + 1.3 * u) + "\" y=\"" + Num(y) + textStyle + ">" +
               XmlEscape(LegendText(j, table.pa[static_cast<size_t>(j)])) + "</text>\n";
    }
    out += "</svg>\n";
    svg = std::move(out);
    return 0;
}
