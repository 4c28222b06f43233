// preview --table: the picture of a line table, checked on its elements and coordinates.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "TablePreview.h"
#include "common/TestSupport.h"
#include "settings/LineTables.h"

using testing_support::TempDir;
using testing_support::U16;
using testing_support::U8;

namespace {

// One SVG element of the picture with its attributes.
struct Element {
    std::string tag;
    std::map<std::string, std::string> attr;
    std::string text;
    // A missing attribute makes at() throw, and text that does not start with a number makes stod
    // throw, so a wrong name ends the test with an error instead of comparing against a silent
    // zero.
    double Num(const std::string& name) const { return std::stod(attr.at(name)); }
};

// Scans the text with two regular expressions instead of an XML parser. The outer one takes an
// opening or self-closing tag, its attributes and the text up to the next "<"; the inner one
// splits the attributes. Closing tags do not match. A tag is skipped whole if an attribute name
// has a capital letter or a value is not in double quotes. Entities stay escaped, so "&lt;" in the
// picture is "&lt;" in the result.
std::vector<Element> Parse(const std::string& svg) {
    std::vector<Element> out;
    static const std::regex element(R"(<([a-z]+)((?:\s+[a-z0-9-]+="[^"]*")*)\s*/?>([^<]*))");
    static const std::regex attribute(R"re(([a-z0-9-]+)="([^"]*)")re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element);
         it != std::sregex_iterator(); ++it) {
        Element e;
        e.tag = (*it)[1];
        // The attributes need a named string that outlives the inner loop, because the regex
        // iterator and its matches point into it.
        const std::string attrs = (*it)[2];
        for (auto a = std::sregex_iterator(attrs.begin(), attrs.end(), attribute);
             a != std::sregex_iterator(); ++a)
            e.attr[(*a)[1]] = (*a)[2];
        e.text = (*it)[3];
        out.push_back(std::move(e));
    }
    return out;
}

// The drawn lines and arcs of one row along one sample path ("open" or "square").
struct Drawn {
    // Both lists keep the order of the SVG, and the tests rely on that: lines[i] is compared with
    // piece i of the sample path and arcs[c] with its corner c.
    std::vector<Element> lines, arcs;
};

// Picks elements by their data-row and data-path attributes. A row that is not in the picture
// gives two empty lists rather than a failure, so callers check the sizes before they index.
Drawn Of(const std::vector<Element>& all, int row, const std::string& path) {
    Drawn d;
    for (const auto& e : all) {
        auto r = e.attr.find("data-row");
        auto p = e.attr.find("data-path");
        if (r == e.attr.end() || p == e.attr.end()) continue;
        if (r->second != std::to_string(row) || p->second != path) continue;
        // The tag has to be tested too, since the legend texts also carry data-row.
        if (e.tag == "line") d.lines.push_back(e);
        if (e.tag == "path") d.arcs.push_back(e);
    }
    return d;
}

// Arc end points from the path data "Mx,y Ar,r 0 L S x,y".
void ArcEnds(const Element& arc, double& x1, double& y1, double& x2, double& y2) {
    // The function returns void and hands the points back by reference because ASSERT_EQ can be
    // used only in a void function. A failed assertion leaves this helper but not the test that
    // called it.
    double r1 = 0, r2 = 0, rot = 0;
    int large = 0, sweep = 0;
    ASSERT_EQ(std::sscanf(arc.attr.at("d").c_str(), "M%lf,%lf A%lf,%lf %lf %d %d %lf,%lf", &x1, &y1,
                          &r1, &r2, &rot, &large, &sweep, &x2, &y2),
              9);
    // The ends therefore come in order of rising angle, not in path order. At a right turn the
    // first point lies on the outgoing line: with centre (153,127) and radius 3 the arc runs from
    // (153,130) to (150,127), although the path arrives at (150,127).
    EXPECT_EQ(sweep, 1) << "counterclockwise";
}

// Carries a test from settings to picture: the test fills rows through Row, Save writes the
// settings to a file and returns its path, and Run passes that path to the command and parses the
// SVG. A change to the settings after Save reaches the command only through another Save.
// GoogleTest builds a new fixture for each test, so nothing carries over.
class TablePreviewTest : public ::testing::Test {
  protected:
    TempDir dir{"table_preview"};
    TLineSettings settings;

    // The numbers index the arrays directly, without subtracting one, so they are the same table
    // and row numbers that the command line and data-row use. The reference lets a test assign a
    // whole row at once.
    TLineItem& Row(int table, int row) {
        return settings.LinTbl[static_cast<size_t>(table)].pa[static_cast<size_t>(row)];
    }
    std::string Save() {
        // The file name is fixed, so a second Save in the same test replaces the first file.
        EXPECT_TRUE(SaveDatFile(dir.File(u"multiline.dat"), settings));
        return U8(dir.File(u"multiline.dat"));
    }
    // Runs the command; expects success and returns the parsed picture.
    std::vector<Element> Run(std::vector<std::string> args) {
        // Run returns a value, so it has to use EXPECT: after a failed command the test goes on
        // with whatever was parsed, and its own size checks must stop it.
        std::string svg, error;
        EXPECT_EQ(TablePreviewMain(args, svg, error), 0) << error;
        EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
        last = svg;
        return Parse(svg);
    }
    // The raw SVG of the latest Run, for tests that search for a text anywhere in the picture. The
    // next Run overwrites it.
    std::string last;
};

constexpr double kEps = 1e-6;

// The SVG writes the table picture's elements, each once, in its order, and its legend texts.
TEST_F(TablePreviewTest, WritesEachElementOfTheTablePictureOnce) {
    // This test skips the file and the command line: it builds the picture in memory, writes it as
    // SVG and compares the two. Rows at 10 and -10 with a start cap give it lines, arcs and a cap
    // to compare.
    TLineTable t;
    t.pa[1] = {true, 10, 5, 3, false, 1, 2, -1};
    t.pa[3] = {true, -10, 5, 3, false, 4, 1, -1};
    t.StartCap = TCapKind::Arc;
    ui::TTablePictureInput in;
    in.table = t;
    in.number = 7;
    const ui::TTablePicture pic = ui::BuildTablePicture(in);
    const std::vector<Element> all = Parse(TablePictureSvg(pic));
    std::vector<Element> drawn;
    // The sum counts as true if either attribute is present, which keeps rows and caps together in
    // drawing order. Sample paths have neither attribute, and legend texts are excluded by their
    // tag.
    for (const auto& e : all)
        if (e.attr.count("data-row") + e.attr.count("data-cap") && e.tag != "text")
            drawn.push_back(e);
    size_t k = 0;
    for (const ui::TPictureStrokes& s : pic.strokes) {
        for (const TMlElement& e : s.elements) {
            ASSERT_LT(k, drawn.size());
            // The index moves on here, so the failure messages below count elements from 1.
            const Element& d = drawn[k++];
            EXPECT_EQ(d.tag, e.IsArc ? "path" : "line") << k;
            // A cap names the row whose style it borrows in data-from-row, which keeps it apart
            // from that row's own elements.
            EXPECT_EQ(d.attr.at(s.style.cap ? "data-from-row" : "data-row"),
                      std::to_string(s.style.row));
            EXPECT_EQ(d.attr.at("data-path"), s.path == 0 ? "open" : "square");
            if (e.IsArc) {
                EXPECT_NEAR(d.Num("data-cx"), e.Arc.cx, kEps);
            } else {
                EXPECT_NEAR(d.Num("y2"), e.Line.y2, kEps);
            }
        }
    }
    // The loop catches missing elements; this catches extra ones, such as an element written twice
    // at the end.
    EXPECT_EQ(k, drawn.size());
    std::vector<std::string> texts;
    for (const auto& e : all)
        if (e.tag == "text") texts.push_back(e.text);
    ASSERT_EQ(texts.size(), 1 + pic.legend.size());
    // The title comes first and shifts the legend by one. Parse does not undo escaping, so these
    // direct comparisons need texts without markup characters.
    EXPECT_EQ(texts[0], U8(pic.title));
    for (size_t i = 0; i < pic.legend.size(); ++i) EXPECT_EQ(texts[i + 1], U8(pic.legend[i].text));
}

TEST_F(TablePreviewTest, OneRowAtKnownCoordinates) {
    // Interval 10, rounding radius 5, reverse radius 3: the unit of the sample path is 40
    // (2.5 times 15 rounded up), the open path (0,0) (160,0) (160,120) (320,120) ...
    TLineItem& r = Row(1, 1);
    // The values are: drawn, interval, rounding radius, reverse radius, drawing size, colour, line
    // type and width.
    r = {true, 10, 5, 3, false, 2, 1, -1};
    const auto svg = Run({"1", Save()});
    const Drawn open = Of(svg, 1, "open");
    // The open sample path has five points, hence four pieces and three inner corners; its two
    // ends are not rounded.
    ASSERT_EQ(open.lines.size(), 4u);
    ASSERT_EQ(open.arcs.size(), 3u);
    // The first line: the base segment moved 10 to the left, cut at the first rounded corner.
    EXPECT_NEAR(open.lines[0].Num("x1"), 0, kEps);
    EXPECT_NEAR(open.lines[0].Num("y1"), 10, kEps);
    // The next piece runs up x = 160, so this row follows it at x = 150. The two row lines meet at
    // (150,10), and radius 5 cuts the first one back to 145.
    EXPECT_NEAR(open.lines[0].Num("x2"), 145, kEps);
    EXPECT_NEAR(open.lines[0].Num("y2"), 10, kEps);
    // Left turn at (160,0): rounding radius 5, centre inside the turn.
    EXPECT_NEAR(open.arcs[0].Num("data-cx"), 145, kEps);
    EXPECT_NEAR(open.arcs[0].Num("data-cy"), 15, kEps);
    EXPECT_NEAR(open.arcs[0].Num("data-r"), 5, kEps);
    // Right turn at (160,120): reverse-direction radius 3, centre on the right of the path.
    EXPECT_NEAR(open.arcs[1].Num("data-cx"), 153, kEps);
    EXPECT_NEAR(open.arcs[1].Num("data-cy"), 127, kEps);
    EXPECT_NEAR(open.arcs[1].Num("data-r"), 3, kEps);
    // The sharp turn at (320,120) turns left like the first corner: rounding radius.
    EXPECT_NEAR(open.arcs[2].Num("data-r"), 5, kEps);
    EXPECT_EQ(open.lines[0].attr.at("stroke"), "#000000");  // colour 2 shows black

    // The closed square (440,0)..(560,120): four lines 10 inside, four corners of radius 5.
    const Drawn sq = Of(svg, 1, "square");
    ASSERT_EQ(sq.lines.size(), 4u);
    ASSERT_EQ(sq.arcs.size(), 4u);
    // Moved 10 inwards, the square spans 450 to 550 and 10 to 110. Its closing corner is rounded
    // like the others, so the first line starts at 450 + 5 and the last one ends at y = 10 + 5.
    EXPECT_NEAR(sq.lines[0].Num("x1"), 455, kEps);
    EXPECT_NEAR(sq.lines[0].Num("y1"), 10, kEps);
    EXPECT_NEAR(sq.lines[0].Num("x2"), 545, kEps);
    EXPECT_NEAR(sq.lines[3].Num("x1"), 450, kEps);
    EXPECT_NEAR(sq.lines[3].Num("y2"), 15, kEps);
    for (const auto& a : sq.arcs) EXPECT_NEAR(a.Num("data-r"), 5, kEps);
}

// Every line is parallel to its base segment at the row's interval, every arc is tangent to
// the lines it joins, and the reverse radius is used where the path turns the other way.
TEST_F(TablePreviewTest, LinesParallelArcsTangentForEveryRow) {
    // Rows on the left, on the right and on the path itself, with differing radii, show that the
    // direction of the turn chooses the radius and the side of the row does not.
    Row(2, 1) = {true, 6, 4, 9, false, 1, 1, -1};
    Row(2, 2) = {true, -6, 9, 4, false, 3, 2, 13};
    Row(2, 3) = {true, 0, 2, 2, false, 4, 5, -1};
    Row(2, 5) = {true, 0.1, 0.2, 0.3, true, 11, 20, 35};  // drawing size: x 50 below
    const double u = SampleUnit(settings.LinTbl[2], 50);
    EXPECT_EQ(u, 50);  // 2.5 x (6 + 9) = 37.5 and 2.5 x (0.1 + 0.3) x 50 = 50
    const auto svg = Run({"2", Save(), "--scale", "50"});
    struct Want {
        int row;
        double k, r1, r2;
    };
    // Row 5 is given in drawing size, so the expected values are its own times 50: 0.1, 0.2 and
    // 0.3 become 5, 10 and 15.
    for (const Want w :
         {Want{1, 6, 4, 9}, Want{2, -6, 9, 4}, Want{3, 0, 2, 2}, Want{5, 5, 10, 15}}) {
        SCOPED_TRACE("row " + std::to_string(w.row));
        for (const std::string path : {"open", "square"}) {
            SCOPED_TRACE(path);
            const auto base = path == "open" ? SampleOpenPath(u) : SampleSquare(u);
            const Drawn d = Of(svg, w.row, path);
            ASSERT_EQ(d.lines.size(), base.size() - 1);
            for (size_t i = 0; i < d.lines.size(); ++i) {
                const double bx = base[i + 1].x - base[i].x, by = base[i + 1].y - base[i].y;
                const double bl = std::hypot(bx, by);
                for (const char* end : {"1", "2"}) {
                    const double px = d.lines[i].Num(std::string("x") + end) - base[i].x;
                    const double py = d.lines[i].Num(std::string("y") + end) - base[i].y;
                    // The cross product divided by the length of the base piece is the signed
                    // distance from it, positive on the left. On the first piece, (0,0) to
                    // (200,0), a point at y = 6 gives 200 x 6 / 200 = 6. If both ends lie at the
                    // same signed distance, the line is parallel.
                    EXPECT_NEAR((bx * py - by * px) / bl, w.k, kEps) << "line " << i;
                }
            }
            // Radii in corner order: left, right (reverse), sharp left; the square all left.
            const std::vector<double> radii = path == "open"
                                                  ? std::vector<double>{w.r1, w.r2, w.r1}
                                                  : std::vector<double>{w.r1, w.r1, w.r1, w.r1};
            ASSERT_EQ(d.arcs.size(), radii.size());
            for (size_t c = 0; c < d.arcs.size(); ++c) {
                const Element& a = d.arcs[c];
                EXPECT_NEAR(a.Num("data-r"), radii[c], kEps) << "corner " << c;
                double x1, y1, x2, y2;
                ArcEnds(a, x1, y1, x2, y2);
                const double cx = a.Num("data-cx"), cy = a.Num("data-cy"), r = a.Num("data-r");
                EXPECT_NEAR(std::hypot(x1 - cx, y1 - cy), r, kEps);
                EXPECT_NEAR(std::hypot(x2 - cx, y2 - cy), r, kEps);
                // Each arc end is the end of a line whose direction is square to the radius.
                for (const auto& [ex, ey] : {std::pair{x1, y1}, std::pair{x2, y2}}) {
                    bool tangent = false;
                    for (const auto& l : d.lines) {
                        for (const char* end : {"1", "2"}) {
                            const double lx = l.Num(std::string("x") + end);
                            const double ly = l.Num(std::string("y") + end);
                            // The arc's two ends may come in either order, so the line that
                            // belongs to an end is found by position rather than by index.
                            if (std::hypot(lx - ex, ly - ey) > kEps) continue;
                            const double dx = l.Num("x2") - l.Num("x1");
                            const double dy = l.Num("y2") - l.Num("y1");
                            // This is the cosine of the angle between the line and the radius to
                            // the arc's end. It is 0 when the two are square to each other, which
                            // makes the line tangent.
                            const double dot =
                                (dx * (ex - cx) + dy * (ey - cy)) / (std::hypot(dx, dy) * r);
                            tangent = tangent || std::fabs(dot) < 1e-9;
                        }
                    }
                    EXPECT_TRUE(tangent) << "arc " << c << " end " << ex << "," << ey;
                }
            }
        }
    }
    // Row 4 was left out when the table was filled, so this also shows that rows after a gap keep
    // their own numbers.
    EXPECT_TRUE(Of(svg, 4, "open").lines.empty()) << "row 4 is not drawn";
}

TEST_F(TablePreviewTest, RadiusZeroLeavesSharpCorners) {
    Row(1, 1) = {true, 10, 0, 0, false, 0, 0, -1};
    const auto svg = Run({"1", Save()});
    const Drawn open = Of(svg, 1, "open");
    EXPECT_TRUE(open.arcs.empty());
    ASSERT_EQ(open.lines.size(), 4u);
    // The last line has no successor, hence the bound of one less than the size.
    for (size_t i = 0; i + 1 < open.lines.size(); ++i) {  // the lines meet at the corners
        EXPECT_NEAR(open.lines[i].Num("x2"), open.lines[i + 1].Num("x1"), kEps);
        EXPECT_NEAR(open.lines[i].Num("y2"), open.lines[i + 1].Num("y1"), kEps);
    }
    EXPECT_NEAR(open.lines[0].Num("x2"), 90, kEps);  // unit 25: corner (4 x 25 - 10, 10)
    EXPECT_NEAR(open.lines[0].Num("y2"), 10, kEps);
}

TEST_F(TablePreviewTest, LegendNamesEveryDrawnRowAsTheSettingsWindowDoes) {
    // The comment holds <, > and & so that the title check below also proves they are escaped;
    // written raw, they would break the SVG.
    settings.LinTbl[7].Comment = u"外壁 <A&B>";
    Row(7, 2) = {true, 75, 10, 0, false, 11, 20, 35};
    Row(7, 4) = {true, -75, 0, 10, true, 0, 0, -1};
    Row(7, 6) = {false, 5, 0, 0, false, 1, 1, -1};
    const auto svg = Run({"7", Save()});
    std::vector<std::string> legend;
    std::string title;
    for (const auto& e : svg) {
        // Legend texts are recognised by data-row and the title by its class. Row 6 is filled in
        // but not marked as drawn, so the legend must have two entries, not three.
        if (e.tag == "text" && e.attr.count("data-row")) legend.push_back(e.text);
        if (e.tag == "text" && e.attr.count("class") && e.attr.at("class") == "title")
            title = e.text;
    }
    EXPECT_EQ(title, "テーブル 7  外壁 &lt;A&amp;B&gt;  （縮尺 1/1）");
    ASSERT_EQ(legend.size(), 2u);
    EXPECT_EQ(legend[0], "2  間隔 75  丸めＲ 10  逆方向Ｒ 0  SXF/赤色  SXF/破線  線幅 35");
    EXPECT_EQ(legend[1], "4  間隔 -75  丸めＲ 0  逆方向Ｒ 10  図寸  現在線色  現在線種  線幅 -1");
    // The red dashed row is drawn red and dashed.
    const Drawn d = Of(svg, 2, "open");
    ASSERT_FALSE(d.lines.empty());
    EXPECT_EQ(d.lines[0].attr.at("stroke"), "#ff0000");
    EXPECT_TRUE(d.lines[0].attr.count("stroke-dasharray"));
}

TEST_F(TablePreviewTest, WithoutNumberTheCurrentTableIsDrawn) {
    settings.LinN = 3;
    Row(3, 1) = {true, 20, 0, 0, false, 1, 1, -1};
    Row(1, 1) = {true, 30, 0, 0, false, 1, 1, -1};
    const std::string file = Save();
    // The open path starts at the origin and runs along the x axis, so y1 of a row's first line
    // equals its interval and tells which table was drawn. at() throws if the row has no line.
    auto firstY = [](const std::vector<Element>& svg) {
        return Of(svg, 1, "open").lines.at(0).Num("y1");
    };
    EXPECT_NEAR(firstY(Run({file})), 20, kEps);
    EXPECT_NE(last.find("テーブル 3"), std::string::npos);
    // The same file with an explicit number: the argument takes precedence over the current table,
    // 3, stored in it.
    EXPECT_NEAR(firstY(Run({"1", file})), 30, kEps);
}

TEST_F(TablePreviewTest, ScaleMultipliesOnlyDrawingSizeRows) {
    Row(1, 1) = {true, 2, 0, 0, true, 1, 1, -1};
    Row(1, 2) = {true, -2, 0, 0, false, 1, 1, -1};
    const std::string file = Save();
    const auto svg = Run({"1", file, "--scale", "50"});
    // 2 x 50 = 100 for the row in drawing size, while the row below keeps its -2.
    EXPECT_NEAR(Of(svg, 1, "open").lines.at(0).Num("y1"), 100, kEps);
    EXPECT_NEAR(Of(svg, 2, "open").lines.at(0).Num("y1"), -2, kEps);
    EXPECT_NE(last.find("縮尺 1/50"), std::string::npos);
    // Without the option the scale is 1, so the drawing-size row keeps its 2 as well.
    const auto plain = Run({"1", file});
    EXPECT_NEAR(Of(plain, 1, "open").lines.at(0).Num("y1"), 2, kEps);
}

TEST_F(TablePreviewTest, TableWithoutDrawnRowsShowsThePathsOnly) {
    const auto svg = Run({"5", Save()});
    int base = 0;
    for (const auto& e : svg) {
        EXPECT_FALSE(e.attr.count("data-row")) << e.tag;
        // The comparison adds 1 for each polyline. The two expected are the open path and the
        // square, which are drawn even when no row is.
        base += e.tag == "polyline";
    }
    EXPECT_EQ(base, 2);
    EXPECT_NE(last.find("描く線がありません"), std::string::npos);
}

TEST_F(TablePreviewTest, BadArgumentsAndFilesGiveOneLineAndNonZeroStatus) {
    const std::string good = Save();
    // A file of no bytes must be reported differently from one that does not exist, so both are
    // set up.
    testing_support::WriteBytes(dir.path() / "empty.dat", "");
    const std::string empty = U8(dir.File(u"empty.dat"));
    const std::string missing = U8(dir.File(u"missing.dat"));
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // The cases cover the number of arguments, the table number, the file and the options. In the
    // second one "--scale" takes the "2" as its value, which leaves no file name. "inf" does parse
    // as a number, so a check for a value above zero would not be enough to refuse it.
    const Case cases[] = {
        {{}, "usage"},
        {{"--scale", "2"}, "usage"},
        {{"1", "2", good}, "usage"},
        {{"0", good}, "1 to 40: 0"},
        {{"41", good}, "1 to 40: 41"},
        {{"x", good}, "1 to 40: x"},
        {{"1.5", good}, "1 to 40: 1.5"},
        {{missing}, "cannot read"},
        {{"1", U8(dir.Folder())}, "cannot read"},
        {{empty}, "empty"},
        {{good, "--scale"}, "--scale needs"},
        {{good, "--scale", "0"}, "positive number: 0"},
        {{good, "--scale", "-5"}, "positive number: -5"},
        {{good, "--scale", "abc"}, "positive number: abc"},
        {{good, "--scale", "inf"}, "positive number: inf"},
        {{good, "--size", "3"}, "unknown option --size"},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        std::string svg, error;
        EXPECT_NE(TablePreviewMain(c.args, svg, error), 0);
        // A caller that ignores the status must not find half a picture, so the output has to stay
        // empty on failure.
        EXPECT_TRUE(svg.empty());
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST_F(TablePreviewTest, LengthsBeyondTheNumberRangeAreRefused) {
    // 2.5 x 1e308 already exceeds the largest double, about 1.8e308. With 1e307 the unit is still
    // finite at 2.5e307, but the sample square ends 14 units from the origin, at 3.5e308.
    for (const double k : {1e308, 1e307}) {  // the reach, or the picture's span, overflows
        Row(1, 1) = {true, k, 0, 0, false, 1, 1, -1};
        std::string svg, error;
        EXPECT_EQ(TablePreviewMain({"1", Save()}, svg, error), 1) << k;
        EXPECT_TRUE(svg.empty());
        EXPECT_EQ(error, "preview: the intervals or radii of table 1 are too large to draw");
    }
}

}  // namespace

namespace {

TEST(SampleUnit, RoundNumberAtLeastTwoAndAHalfTimesTheFarthestReach) {
    struct Case {
        double k, r1, r2;
        bool zusun;
        double scale, unit;
    };
    // The reach is the interval without its sign plus the larger radius, and the result is rounded
    // up to a round number: (100 + 50) x 2.5 = 375 becomes 400, and 7 x 2.5 = 17.5 becomes 20. The
    // scale counts only for a drawing-size row, so an interval of 1 at scale 100 gives 250 or 2.5.
    // A reach of 0 gives 1, not 0.
    const Case cases[] = {
        {0, 0, 0, false, 1, 1},      {10, 5, 3, false, 1, 40},  {-10, 3, 5, false, 1, 40},
        {0.2, 0, 0, false, 1, 0.5},  {1, 0, 0, true, 100, 250}, {1, 0, 0, false, 100, 2.5},
        {100, 0, 50, false, 1, 400}, {7, 0, 0, false, 1, 20},
    };
    for (const Case& c : cases) {
        TLineTable t;
        t.pa[3] = {true, c.k, c.r1, c.r2, c.zusun, 0, 0, -1};
        // If this row were counted, its reach of 2e6 would swamp the expected units.
        t.pa[4] = {false, 1e6, 1e6, 1e6, false, 0, 0, -1};  // not drawn: no influence
        EXPECT_DOUBLE_EQ(SampleUnit(t, c.scale), c.unit) << c.k << " " << c.r1 << " " << c.r2;
    }
}

TEST(SampleUnit, ConcentricTablesReachTheirCentreLineRadiusPlusTheInterval) {
    TLineTable t;
    t.CornerMode = TCornerMode::Concentric;
    t.CentreR = 30;
    // With its own radius of 500 the row would reach 510 and the unit would be far above 150.
    t.pa[1] = {true, -10, 500, 500, false, 0, 0, -1};  // its own radii are not used
    // Its largest radius is 30 + 10, reached 10 from the path: 2.5 x 50 rounded up to 150.
    EXPECT_DOUBLE_EQ(SampleUnit(t, 1), 150);
    t.pa[1].Zusun = true;
    // The centre radius is scaled along with the interval: 100 + (300 + 100) = 500, times 2.5 is
    // 1250, rounded up to 1500.
    EXPECT_DOUBLE_EQ(SampleUnit(t, 10), 1500);
    t.CentreR = -50;  // no arcs at all: the interval alone
    EXPECT_DOUBLE_EQ(SampleUnit(t, 1), 25);
}

TEST_F(TablePreviewTest, TheFillIsDrawnUnderTheRowsAlongBothPaths) {
    // A reference into the settings, so changes made through t are what the next Save writes.
    TLineTable& t = settings.LinTbl[4];
    t.pa[1] = {true, 10, 0, 0, false, 2, 1, -1};
    t.pa[2] = {true, -5, 0, 0, false, 2, 1, -1};
    t.CornerMode = TCornerMode::Concentric;
    t.CentreR = 20;
    t.Fill = TFillKind::Rgb;
    t.FillRgb = 0x3366CC;  // red 0xCC, green 0x66, blue 0x33
    t.StartCap = TCapKind::Arc;
    const std::vector<Element> all = Run({"4", Save()});
    // The same table is built directly as a picture to learn how many solids to expect, so the
    // test does not fix a count that depends on how the fill is divided.
    ui::TTablePictureInput in;
    in.table = t;
    in.number = 4;
    const ui::TTablePicture pic = ui::BuildTablePicture(in);
    ASSERT_EQ(pic.fills.size(), 2u);
    // The size of the list stands for "no row seen yet", since no element has that index.
    size_t solids = 0, rings = 0, firstRow = all.size(), lastFill = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        const Element& e = all[i];
        if (e.attr.count("data-row") && firstRow == all.size()) firstRow = i;
        if (e.attr.count("class") == 0 || e.attr.at("class") != "fill") continue;
        ++solids;
        lastFill = i;
        EXPECT_EQ(e.tag, "polygon");
        EXPECT_EQ(e.attr.at("fill"), "#cc6633");
        if (e.attr.at("data-solid") == "ring-sector") ++rings;
    }
    EXPECT_EQ(solids, pic.fills[0].solids.size() + pic.fills[1].solids.size());
    // Both paths turn left and right with R 20 fitting: ring sectors at the rounded corners.
    EXPECT_GE(rings, 4u);
    // SVG paints later elements over earlier ones, so the last fill must come before the first row
    // or it would cover the lines.
    EXPECT_LT(lastFill, firstRow);
    EXPECT_NE(last.find("同心 Ｒ20"), std::string::npos);
    EXPECT_NE(last.find("塗り rgb:CC6633"), std::string::npos);
    // Without fill: no fill polygons.
    t.Fill = TFillKind::None;
    // The file is saved again here; the old one still holds the fill.
    for (const Element& e : Run({"4", Save()})) {
        EXPECT_FALSE(e.attr.count("class") && e.attr.at("class") == "fill");
    }
}

}  // namespace

// ---- Caps ----

TEST_F(TablePreviewTest, CapsCloseTheOpenPathAndAreNamed) {
    // Two rows at equal distances on either side of the path give the caps a pair of ends to join.
    // Row 1 and row 3 differ in colour and line type, so the checks below can tell which one the
    // caps follow.
    Row(2, 1) = {true, 10, 0, 0, false, 11, 20, 35};  // left: the caps take its red dashes
    Row(2, 3) = {true, -10, 0, 0, false, 1, 1, -1};
    settings.LinTbl[2].StartCap = TCapKind::Line;
    settings.LinTbl[2].EndCap = TCapKind::Arc;
    const auto svg = Run({"2", Save()});
    std::vector<Element> start, end;
    std::string named;
    for (const auto& e : svg) {
        if (e.attr.count("data-cap")) {
            EXPECT_EQ(e.attr.at("data-path"), "open") << "the square is closed";
            EXPECT_EQ(e.attr.at("data-from-row"), "1");
            EXPECT_EQ(e.attr.at("stroke"), "#ff0000");
            EXPECT_TRUE(e.attr.count("stroke-dasharray"));
            (e.attr.at("data-cap") == "start" ? start : end).push_back(e);
        }
        if (e.tag == "text" && e.attr.count("class") && e.attr.at("class") == "caps")
            named = e.text;
    }
    EXPECT_EQ(named, "端部  始端 線  終端 円弧");
    // The start line joins the rows' first points; the end arc joins their last points.
    const Drawn left = Of(svg, 1, "open");
    const Drawn right = Of(svg, 3, "open");
    // The sizes are asserted before the caps are indexed; the loop above sorts them by data-cap
    // and would accept none at all.
    ASSERT_EQ(start.size(), 1u);
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(start[0].tag, "line");
    EXPECT_NEAR(start[0].Num("x1"), left.lines.front().Num("x1"), kEps);
    EXPECT_NEAR(start[0].Num("y1"), left.lines.front().Num("y1"), kEps);
    EXPECT_NEAR(start[0].Num("x2"), right.lines.front().Num("x1"), kEps);
    EXPECT_NEAR(start[0].Num("y2"), right.lines.front().Num("y1"), kEps);
    EXPECT_EQ(end[0].tag, "path");
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ArcEnds(end[0], x1, y1, x2, y2);
    // Arc ends come counterclockwise, so this cap starts at the right row and ends at the left
    // one, the opposite of the start line above.
    EXPECT_NEAR(x1, right.lines.back().Num("x2"), kEps);
    EXPECT_NEAR(y1, right.lines.back().Num("y2"), kEps);
    EXPECT_NEAR(x2, left.lines.back().Num("x2"), kEps);
    EXPECT_NEAR(y2, left.lines.back().Num("y2"), kEps);
    // The rows lie 10 - (-10) = 20 apart, and the half circle across them has half of that as its
    // radius.
    EXPECT_NEAR(end[0].Num("data-r"), 10, kEps);
}

TEST_F(TablePreviewTest, TableWithoutCapsNamesNoneAndANamedCapWithNothingToCloseSaysSo) {
    Row(1, 1) = {true, 10, 0, 0, false, 1, 1, -1};
    // A single row has no second end to join, so the end cap asked for here cannot be drawn; the
    // picture must say so instead of leaving it out silently.
    Row(4, 1) = {true, 0, 0, 0, false, 1, 1, -1};
    settings.LinTbl[4].EndCap = TCapKind::Line;
    const std::string file = Save();
    for (const auto& [table, text] : std::vector<std::pair<std::string, std::string>>{
             {"1", ""}, {"4", "端部  始端 なし  終端 線（閉じる端がありません）"}}) {
        // Stays empty if the picture has no text of class "caps", which is what table 1, with no
        // caps set, expects.
        std::string named;
        for (const auto& e : Run({table, file})) {
            EXPECT_FALSE(e.attr.count("data-cap")) << table;
            if (e.tag == "text" && e.attr.count("class") && e.attr.at("class") == "caps")
                named = e.text;
        }
        EXPECT_EQ(named, text) << table;
    }
}
