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
#include "codec/TextCodec.h"
#include "exchange/JwwGaibu.h"
#include "multiline/MultiLineCaps.h"
#include "multiline/MultiLineGeometry.h"
#include "settings/SettingsBlock.h"
#include "ui/CapLists.h"
#include "ui/DashPatterns.h"
#include "util/HostLimits.h"
#include "util/LineFile.h"
#include "util/MyFunc.h"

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

// ---- The geometry along a sample path ----

// What the table draws along the path, at layer group scale `scale`: the construction's own
// geometry, the points set as the host would send them.
TMlGeometry BuildAlong(const TLineTable& table, const std::vector<TPoint>& path, double scale) {
    const std::vector<TJwwIndPoint> points = ui::PathPointSlots(path);
    return BuildMultiLine(table, points.data(), points.size(), scale, kMaxBaseSegments);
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
    const auto d = ui::DashPattern(hostLtp);
    if (d.empty()) return {};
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

int TablePreviewMain(const std::vector<std::string>& args, std::string& svg, std::string& error) {
    svg.clear();
    error.clear();
    TableArgs a;
    if (!ParseArgs(args, a, error)) return 2;

    const std::u16string path = DecodeUtf8(a.settings).value_or(u"");
    std::vector<std::u16string> lines;
    if (path.empty() || !LoadLines(path, lines, nullptr, InvalidUtf8::Replaced)) {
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
    const std::vector<std::vector<TPoint>> paths = {SampleOpenPath(u), SampleSquare(u)};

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

    // Colour and line-type list positions become host codes as the reply writer maps them for
    // a host that sent no current colour or line type.
    const TJGdata host;
    std::vector<TMlGeometry> drawn;
    for (const auto& p : paths) drawn.push_back(BuildAlong(table, p, a.scale));

    auto styleOf = [&](const TMlRow& row) {
        return " fill=\"none\" stroke=\"" + DisplayColour(host.GetColCode(row.Col)) +
               "\" stroke-width=\"" + Num(0.02 * u) + "\"" +
               DashArray(host.GetLtpCode(row.Ltp), 0.02 * u);
    };
    std::vector<std::string> shapes;
    auto draw = [&](const TMlElement& e, const std::string& tag, const std::string& style) {
        if (!WriterDraws(e)) return;  // the host never sees it
        if (!e.IsArc) {
            const TMlLine& l = e.Line;
            box.Add(l.x1, l.y1), box.Add(l.x2, l.y2);
            shapes.push_back("<line " + tag + " x1=\"" + Num(l.x1) + "\" y1=\"" + Num(l.y1) +
                             "\" x2=\"" + Num(l.x2) + "\" y2=\"" + Num(l.y2) + "\"" + style + "/>");
            return;
        }
        const TMlArc& c = e.Arc;
        const double sa = c.sa * kOneDegree, ea = c.ea * kOneDegree;
        double sweep = c.ea - c.sa;
        while (sweep <= 0) sweep += 360;
        const double x1 = c.cx + c.r * std::cos(sa), y1 = c.cy + c.r * std::sin(sa);
        const double x2 = c.cx + c.r * std::cos(ea), y2 = c.cy + c.r * std::sin(ea);
        box.Add(c.cx - c.r, c.cy - c.r), box.Add(c.cx + c.r, c.cy + c.r);
        // Counterclockwise in drawing coordinates (y up): the positive sweep direction.
        shapes.push_back("<path " + tag + " class=\"arc\" data-cx=\"" + Num(c.cx) +
                         "\" data-cy=\"" + Num(c.cy) + "\" data-r=\"" + Num(c.r) + "\" d=\"M" +
                         Num(x1) + "," + Num(y1) + " A" + Num(c.r) + "," + Num(c.r) + " 0 " +
                         (sweep > 180 ? "1" : "0") + " 1 " + Num(x2) + "," + Num(y2) + "\"" +
                         style + "/>");
    };
    auto pathName = [](size_t pi) { return pi == 0 ? "open" : "square"; };

    std::vector<std::pair<int, std::string>> legendRows;  // row, its line's style
    for (size_t ri = 0; ri < drawn[0].Rows.size(); ++ri) {
        const std::string style = styleOf(drawn[0].Rows[ri]);
        for (size_t pi = 0; pi < drawn.size(); ++pi) {
            const TMlRow& row = drawn[pi].Rows[ri];
            const std::string tag =
                "data-row=\"" + std::to_string(row.Row) + "\" data-path=\"" + pathName(pi) + "\"";
            for (const TMlElement& e : row.Elements) draw(e, tag, style);
        }
        legendRows.emplace_back(drawn[0].Rows[ri].Row, style);
    }

    // The caps close the open path's ends (the square is closed and has none), in the style of
    // the row they take their attributes from.
    std::string capStyle;
    for (size_t pi = 0; pi < drawn.size(); ++pi) {
        const TMlCaps caps = BuildCaps(drawn[pi], table.StartCap, table.EndCap);
        if (caps.Row.Elements.empty()) continue;
        const std::string style = styleOf(caps.Row);
        if (capStyle.empty()) capStyle = style;
        for (size_t i = 0; i < caps.Row.Elements.size(); ++i) {
            const bool atStart = caps.Start && i == 0;
            const std::string tag = "data-cap=\"" + std::string(atStart ? "start" : "end") +
                                    "\" data-from-row=\"" + std::to_string(caps.Row.Row) +
                                    "\" data-path=\"" + pathName(pi) + "\"";
            draw(caps.Row.Elements[i], tag, style);
        }
    }

    // Layout: the drawing (y up, flipped into the picture), then the legend below it.
    const double margin = 0.5 * u;
    const double font = 0.25 * u;
    const double step = 0.42 * u;
    const double left = box.x1 - margin;
    const double width = box.x2 - box.x1 + 2 * margin;
    const double top = -box.y2 - margin;
    const bool namesCaps = TableHasCaps(table);
    const size_t legendLines = 1 + std::max<size_t>(legendRows.size(), 1) + (namesCaps ? 1 : 0);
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
    if (namesCaps) {
        y += step;
        const double my = y - 0.35 * font;
        if (!capStyle.empty()) {
            out += "<line data-legend=\"caps\" x1=\"" + Num(box.x1) + "\" y1=\"" + Num(my) +
                   "\" x2=\"" + Num(box.x1 + u) + "\" y2=\"" + Num(my) + "\"" + capStyle + "/>\n";
        }
        std::u16string text = u"端部  " + std::u16string(ui::kStartCapCaption) + u" " +
                              ui::CapText(table.StartCap) + u"  " + ui::kEndCapCaption + u" " +
                              ui::CapText(table.EndCap);
        if (capStyle.empty()) text += u"（閉じる端がありません）";
        out += "<text class=\"caps\" x=\"" + Num(box.x1 + 1.3 * u) + "\" y=\"" + Num(y) +
               textStyle + ">" + XmlEscape(text) + "</text>\n";
    }
    out += "</svg>\n";
    svg = std::move(out);
    return 0;
}
