#include "TablePreview.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "SvgText.h"
#include "codec/TextCodec.h"
#include "settings/SettingsBlock.h"
#include "ui/DashPatterns.h"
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

// ---- SVG text ----

std::string Num(double v) { return SvgNumber(v, 12, 1e-12); }

// Dash pattern of a host line-type code, in steps of `step` drawing units; empty for solid.
std::string DashArray(int32_t hostLtp, double step) {
    const auto d = ui::DashPattern(hostLtp);
    if (d.empty()) return {};
    std::string s = " stroke-dasharray=\"";
    for (size_t i = 0; i < d.size(); ++i) s += (i ? " " : "") + Num(d[i] * step);
    return s + "\"";
}

// The attributes of a row's (or the caps') lines; the strokes are a fiftieth of the unit wide.
std::string StyleAttributes(const ui::TStrokeStyle& style, double u) {
    return " fill=\"none\" stroke=\"" + RgbHex(style.colour) + "\" stroke-width=\"" +
           Num(0.02 * u) + "\"" + DashArray(style.lineType, 0.02 * u);
}

std::string BasePolyline(const std::vector<TPoint>& path, double u) {
    std::string pts;
    for (const TPoint& q : path) pts += (pts.empty() ? "" : " ") + Num(q.x) + "," + Num(q.y);
    return "<polyline class=\"base\" points=\"" + pts +
           "\" fill=\"none\" stroke=\"#aaaaaa\" stroke-width=\"" + Num(0.01 * u) +
           "\" stroke-dasharray=\"" + Num(0.08 * u) + " " + Num(0.05 * u) + "\"/>";
}

// A line or arc of the drawing; the box takes its ends (an arc: its whole circle).
std::string ElementSvg(const TMlElement& e, const std::string& tag, const std::string& style,
                       Box& box) {
    if (!e.IsArc) {
        const TMlLine& l = e.Line;
        box.Add(l.x1, l.y1), box.Add(l.x2, l.y2);
        return "<line " + tag + " x1=\"" + Num(l.x1) + "\" y1=\"" + Num(l.y1) + "\" x2=\"" +
               Num(l.x2) + "\" y2=\"" + Num(l.y2) + "\"" + style + "/>";
    }
    const TMlArc& c = e.Arc;
    const double sa = c.sa * kOneDegree, ea = c.ea * kOneDegree;
    double sweep = c.ea - c.sa;
    while (sweep <= 0) sweep += 360;
    const double x1 = c.cx + c.r * std::cos(sa), y1 = c.cy + c.r * std::sin(sa);
    const double x2 = c.cx + c.r * std::cos(ea), y2 = c.cy + c.r * std::sin(ea);
    box.Add(c.cx - c.r, c.cy - c.r), box.Add(c.cx + c.r, c.cy + c.r);
    // Counterclockwise in drawing coordinates (y up): the positive sweep direction.
    return "<path " + tag + " class=\"arc\" data-cx=\"" + Num(c.cx) + "\" data-cy=\"" + Num(c.cy) +
           "\" data-r=\"" + Num(c.r) + "\" d=\"M" + Num(x1) + "," + Num(y1) + " A" + Num(c.r) +
           "," + Num(c.r) + " 0 " + (sweep > 180 ? "1" : "0") + " 1 " + Num(x2) + "," + Num(y2) +
           "\"" + style + "/>";
}

// The data attributes that name what an element draws: its row, or the cap and the row whose
// attributes it takes; and the path it follows.
std::string ElementTag(const ui::TPictureStrokes& strokes, size_t i) {
    const std::string path = strokes.path == 0 ? "open" : "square";
    const std::string row = std::to_string(strokes.style.row);
    if (!strokes.style.cap) return "data-row=\"" + row + "\" data-path=\"" + path + "\"";
    const bool atStart = strokes.startCap && i == 0;
    return "data-cap=\"" + std::string(atStart ? "start" : "end") + "\" data-from-row=\"" + row +
           "\" data-path=\"" + path + "\"";
}

// A solid of the fill as a polygon (its arcs followed by chords of a degree), without stroke.
std::string SolidSvg(const TMlSolid& s, const std::string& colour, size_t path, Box& box) {
    static const char* const kKinds[] = {"polygon", "ring-sector", "sector"};
    std::string pts;
    for (const TPoint& q : ui::SolidOutline(s, 1.0)) {
        box.Add(q.x, q.y);
        pts += (pts.empty() ? "" : " ") + Num(q.x) + "," + Num(q.y);
    }
    return "<polygon class=\"fill\" data-solid=\"" + std::string(kKinds[static_cast<int>(s.kind)]) +
           "\" data-path=\"" + (path == 0 ? "open" : "square") + "\" points=\"" + pts +
           "\" fill=\"" + colour + "\" stroke=\"none\"/>";
}

// The drawing (base paths, fill, rows, caps) as SVG elements, one a line; box takes what they
// cover.
std::string DrawingSvg(const ui::TTablePicture& pic, Box& box) {
    std::string out;
    for (const ui::TPictureFill& fill : pic.fills) {
        for (const TMlSolid& s : fill.solids)
            out += SolidSvg(s, RgbHex(fill.colour), fill.path, box) + "\n";
    }
    for (const auto& path : pic.paths) {
        for (const TPoint& q : path) box.Add(q.x, q.y);
        out += BasePolyline(path, pic.unit) + "\n";
    }
    for (const ui::TPictureStrokes& strokes : pic.strokes) {
        const std::string style = StyleAttributes(strokes.style, pic.unit);
        for (size_t i = 0; i < strokes.elements.size(); ++i)
            out += ElementSvg(strokes.elements[i], ElementTag(strokes, i), style, box) + "\n";
    }
    return out;
}

// The legend below the drawing from its top line legendTop on: the title, then each legend
// line with its row's (or the caps') line before the text.
std::string LegendSvg(const ui::TTablePicture& pic, const Box& box, double legendTop) {
    const double u = pic.unit;
    const double font = 0.25 * u;
    const double step = 0.42 * u;
    const std::string textStyle = "\" font-size=\"" + Num(font) +
                                  "\" font-family=\"IPAGothic, 'Noto Sans CJK JP', sans-serif\"";
    double y = legendTop + font;
    std::string out = "<text class=\"title\" x=\"" + Num(box.x1) + "\" y=\"" + Num(y) + textStyle +
                      ">" + XmlEscape(pic.title) + "</text>\n";
    for (const ui::TLegendLine& line : pic.legend) {
        y += step;
        const std::string name = line.kind == ui::TLegendKind::Caps
                                     ? std::string("caps")
                                     : std::to_string(line.style.row);
        if (line.hasStyle) {
            const double my = y - 0.35 * font;
            out += "<line data-legend=\"" + name + "\" x1=\"" + Num(box.x1) + "\" y1=\"" + Num(my) +
                   "\" x2=\"" + Num(box.x1 + u) + "\" y2=\"" + Num(my) + "\"" +
                   StyleAttributes(line.style, u) + "/>\n";
        }
        std::string opening = "<text class=\"legend\" x=\"" + Num(box.x1);
        if (line.kind == ui::TLegendKind::Row)
            opening =
                "<text class=\"legend\" data-row=\"" + name + "\" x=\"" + Num(box.x1 + 1.3 * u);
        if (line.kind == ui::TLegendKind::Caps)
            opening = "<text class=\"caps\" x=\"" + Num(box.x1 + 1.3 * u);
        out += opening + "\" y=\"" + Num(y) + textStyle + ">" + XmlEscape(line.text) + "</text>\n";
    }
    return out;
}

// Reads the settings file once: the fixed lines and the block of added settings after them.
bool ReadSettings(const std::string& file, TLineSettings& settings, std::string& error) {
    const std::u16string path = DecodeUtf8(file).value_or(u"");
    std::vector<std::u16string> lines;
    if (path.empty() || !LoadLines(path, lines, nullptr, InvalidUtf8::Replaced)) {
        error = "preview: cannot read the settings file " + file;
        return false;
    }
    if (lines.empty()) {
        error = "preview: the settings file is empty: " + file;
        return false;
    }
    settings = TLineSettings{};
    ApplyDatFixedLines(lines, settings);
    ApplyDatAddedBlock(lines, settings);
    return true;
}

}  // namespace

std::string TablePictureSvg(const ui::TTablePicture& pic) {
    // Layout: the drawing (y up, flipped into the picture), then the legend below it.
    Box box;
    const std::string drawing = DrawingSvg(pic, box);
    const double margin = 0.5 * pic.unit;
    const double step = 0.42 * pic.unit;
    const double left = box.x1 - margin;
    const double width = box.x2 - box.x1 + 2 * margin;
    const double top = -box.y2 - margin;
    const double legendTop = -box.y1 + margin;
    const double height =
        legendTop + static_cast<double>(1 + pic.legend.size()) * step + margin - top;
    const double pxWidth = 1000.0;

    std::string out;
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(pxWidth) + "\" height=\"" +
           Num(std::round(pxWidth * height / width)) + "\" viewBox=\"" + Num(left) + " " +
           Num(top) + " " + Num(width) + " " + Num(height) + "\">\n";
    out += "<rect x=\"" + Num(left) + "\" y=\"" + Num(top) + "\" width=\"" + Num(width) +
           "\" height=\"" + Num(height) + "\" fill=\"white\"/>\n";
    out += "<g transform=\"scale(1 -1)\">\n" + drawing + "</g>\n";
    out += LegendSvg(pic, box, legendTop);
    out += "</svg>\n";
    return out;
}

int TablePreviewMain(const std::vector<std::string>& args, std::string& svg, std::string& error) {
    svg.clear();
    error.clear();
    TableArgs a;
    if (!ParseArgs(args, a, error)) return 2;
    TLineSettings settings;
    if (!ReadSettings(a.settings, settings, error)) return 1;
    ui::TTablePictureInput in;
    in.number = a.table.value_or(settings.LinN);
    in.table = settings.LinTbl[static_cast<size_t>(in.number)];
    in.scale = a.scale;
    // Colour and line-type list positions become host codes as the reply writer maps them for
    // a host that sent no current colour or line type (no host store).
    const ui::TTablePicture pic = ui::BuildTablePicture(in);
    if (pic.paths.empty()) {
        error = "preview: the intervals or radii of table " + std::to_string(in.number) +
                " are too large to draw";
        return 1;
    }
    svg = TablePictureSvg(pic);
    return 0;
}
